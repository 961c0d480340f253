// The program's built-in resources: the program icon, the wave sounds and the dialog
// templates (compiled in from resources/*.ui).
#pragma once

#include <QString>

class QDialog;
class QIcon;
class QPixmap;
class QObject;
class QAction;
class QWidget;

namespace velmora {

// Registers the compiled-in resource file; call once before the first window opens.
void InitResources();

// Group icon 128, in every size the resource holds.
QIcon ProgramIcon();

// Bitmap 142 (the drop window's ready picture) or 141 (busy) at 31 x 31 logical pixels,
// drawn for `devicePixelRatio` (the 62 x 62 drawing from 1.5 up); null for another number.
QPixmap BitmapResource(int id, double devicePixelRatio);

// The resource path of a wave sound ("qrc:/..." form), empty for an unknown number.
QString WaveResourceUrl(int id);

// Starts playing a wave sound and returns at once. Without an audio output (or an unknown
// number) nothing is heard and false is returned; the caller carries on either way.
bool PlayWaveResource(int id);
// Test hook: how many times PlayWaveResource was asked to play since the program started.
int WavePlayRequests();

// The id a control or menu action carries (property "controlId"); 0 when it has none.
int ControlId(const QObject* control);
void SetControlId(QObject* control, int id);
// The child widget of `window` that carries `id`; null when there is none.
QWidget* FindControl(const QWidget* window, int id);
template <class T> T* FindControlAs(const QWidget* window, int id) {
    return qobject_cast<T*>(FindControl(window, id));
}
// The menu action of `window` (menu bar or any menu below it) that carries command `id`.
QAction* FindCommand(const QWidget* window, int id);

// Builds a dialog, or a page of one, from its template (the class uic makes from the .ui file)
// and checks that it carries the expected template number.
template <class Ui, class Window> bool LoadTemplate(Window* dialog, Ui& ui, int templateId);
bool TemplateLoaded(const QWidget* dialog, int templateId);

template <class Ui, class Window> bool LoadTemplate(Window* dialog, Ui& ui, int templateId) {
    ui.setupUi(dialog);
    return TemplateLoaded(dialog, templateId);
}

} // namespace velmora
