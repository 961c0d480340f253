// The About window: the program icon, the edition's name and version, and a
// close button. A click on the icon plays the About chime without blocking the window.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class AboutDialog;
}

namespace velmora {

class AboutDialog : public QDialog {
public:
    explicit AboutDialog(QWidget* parent = nullptr);
    ~AboutDialog() override;

    void OnIconClicked();

private:
    std::unique_ptr<Ui::AboutDialog> m_ui;
};

} // namespace velmora
