// The About window (template 100): the program icon, the edition's name and version, and a
// close button. A click on the icon plays the About chime without blocking the window.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class CAboutDlg;
}

namespace velmora {

class CAboutDlg : public QDialog {
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    ~CAboutDlg() override;

    int DoModal() { return exec(); }
    void OnIconClicked();

private:
    std::unique_ptr<Ui::CAboutDlg> m_ui;
};

} // namespace velmora
