#include "Resources.h"

#include "ControlIds.h"

#include <QAction>
#include <QApplication>
#include <QAudioDevice>
#include <QDialog>
#include <QIcon>
#include <QMediaDevices>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>
#include <QWidget>
#include <atomic>

// The resource file is compiled into a static library, so it has to be registered by hand
// (outside any namespace, as the macro requires).
static void InitVelmoraResourceFile() {
    Q_INIT_RESOURCE(velmora);
}

namespace velmora {
namespace {

std::atomic<int> g_playRequests{0};

} // namespace

void InitResources() {
    static const bool done = (InitVelmoraResourceFile(), true);
    (void)done;
}

QIcon ProgramIcon() {
    InitResources();
    QIcon icon;
    for (const char* size : {"16", "32", "48", "256"})
        icon.addFile(QStringLiteral(":/velmora/icons/velmora-%1.png").arg(QLatin1String(size)));
    return icon;
}

QPixmap BitmapResource(int id, double devicePixelRatio) {
    InitResources();
    const char* name = id == res::DropBitmap2   ? "drop-ready"
                       : id == res::DropBitmap1 ? "drop-busy"
                                                : nullptr;
    if (!name)
        return {};
    QIcon icon;
    icon.addFile(QStringLiteral(":/velmora/bitmaps/%1.png").arg(QLatin1String(name)));
    icon.addFile(QStringLiteral(":/velmora/bitmaps/%1@2x.png").arg(QLatin1String(name)));
    return icon.pixmap(QSize(31, 31), devicePixelRatio);
}

QString WaveResourceUrl(int id) {
    if (id == res::AboutSound)
        return QStringLiteral("qrc:/velmora/sounds/about.wav");
    return {};
}

bool PlayWaveResource(int id) {
    ++g_playRequests;
    InitResources();
    const QString url = WaveResourceUrl(id);
    if (url.isEmpty() || !qApp)
        return false;
    if (QMediaDevices::audioOutputs().isEmpty())
        return false; // no sound card, no sound: nothing to report
    // One effect object for the run; play() returns at once and the sound plays in the
    // background, so the window stays usable.
    static QPointer<QSoundEffect> effect;
    if (!effect) {
        effect = new QSoundEffect(qApp);
        effect->setSource(QUrl(url));
    }
    effect->play();
    return true;
}

int WavePlayRequests() {
    return g_playRequests.load();
}

int ControlId(const QObject* control) {
    if (!control)
        return 0;
    const QVariant id = control->property(kControlIdProperty);
    return id.isValid() ? id.toInt() : 0;
}

void SetControlId(QObject* control, int id) {
    if (control)
        control->setProperty(kControlIdProperty, id);
}

QWidget* FindControl(const QWidget* window, int id) {
    if (!window || id == 0 || id == idc::Static)
        return nullptr;
    const QList<QWidget*> children = window->findChildren<QWidget*>();
    for (QWidget* child : children) {
        if (ControlId(child) == id)
            return child;
    }
    return nullptr;
}

QAction* FindCommand(const QWidget* window, int id) {
    if (!window || id == 0)
        return nullptr;
    const QList<QAction*> actions = window->findChildren<QAction*>();
    for (QAction* action : actions) {
        if (ControlId(action) == id)
            return action;
    }
    return nullptr;
}

bool TemplateLoaded(const QWidget* dialog, int templateId) {
    return dialog && dialog->property(kTemplateProperty).toInt() == templateId;
}

} // namespace velmora
