// The child form ("Kind"): name, date of birth and gender of one child. The
// children window fills it and reads it back after the form closed with Accepted.
#pragma once

#include "data/CalendarDate.h"
#include "support/UnicodeString.h"
#include "widgets/ControlWrappers.h"
#include "widgets/DateControl.h"

#include <QDialog>
#include <memory>

namespace Ui {
class ChildDialog;
}

namespace velmora {

class ChildDialog : public QDialog {
public:
    explicit ChildDialog(QWidget* parent = nullptr);
    ~ChildDialog() override;

    // Inputs, before exec(); also the outputs after exec() == Accepted.
    void SetName(const CUnicodeString& name);
    void SetDate(const CCalendarDate& date);
    void SetGender(bool man, bool woman);

    const CUnicodeString& Name() const { return m_name; }
    const CCalendarDate& Date() const { return m_date; }
    bool IsMan() const { return m_man; }
    bool IsWoman() const { return m_woman; }

    // "&Bewaren" and Enter: checks the form in order and closes with Accepted when it passes.
    void accept() override;

private:
    std::unique_ptr<Ui::ChildDialog> m_ui;
    EditBox m_nameEdit;
    DateControl m_dateControl;
    Button m_manButton;
    Button m_womanButton;
    CUnicodeString m_name;
    CCalendarDate m_date;
    bool m_man = false;
    bool m_woman = false;
};

} // namespace velmora
