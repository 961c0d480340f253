#include "EditorPage.h"

#include "platform/qt/QtText.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>

namespace velmora {

namespace {

constexpr int kAmountCharactersConsidered = 200;

// Normalises a line edit's amount when it loses the focus.
class AmountNormaliser : public QObject {
public:
    AmountNormaliser(QLineEdit* edit, const CEditorPage* page) : QObject(edit), m_page(page) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut && m_page && m_page->IsEditable()) {
            auto* edit = static_cast<QLineEdit*>(watched);
            if (!edit->isReadOnly()) {
                const QString normal = ToQString(NormaliseAmount(FromQString(edit->text())));
                if (normal != edit->text())
                    edit->setText(normal);
            }
        }
        return false;
    }

    // The page is going: the focus events its widgets still send must not reach it.
    void Detach() { m_page = nullptr; }

private:
    QPointer<const CEditorPage> m_page;
};

} // namespace

CEditorPage::CEditorPage(QWidget* parent) : QWidget(parent) {
    // The page follows its focus as it moves, so that it is known whatever hides the page
    // (the tab control moves the focus away from a page before the editor hears of the switch).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && isVisible() && isAncestorOf(now))
            m_focus = now;
    });
}

CEditorPage::~CEditorPage() {
    // QWidget's destructor moves the focus away from the page's fields, after this page has
    // stopped being a CEditorPage.
    for (QObject* child : findChildren<QObject*>()) {
        if (auto* normaliser = dynamic_cast<AmountNormaliser*>(child))
            normaliser->Detach();
    }
}

void CEditorPage::ShowWithFocus() {
    show();
    QWidget* target = m_focus && isAncestorOf(m_focus) ? m_focus.data() : nullptr;
    if (!target || !target->isVisible() || !target->isEnabled())
        target = FirstField();
    if (target)
        target->setFocus(Qt::TabFocusReason);
}

QWidget* CEditorPage::FirstField() const {
    // The window's Tab order, not the page's own chain: the editor chains the pages into it.
    QWidget* start = window();
    for (QWidget* w = start->nextInFocusChain(); w && w != start; w = w->nextInFocusChain()) {
        if (isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus))
            return w;
    }
    return nullptr;
}

void CEditorPage::HideKeepingFocus() {
    hide();
}

void CEditorPage::FocusAtFault(QWidget* control) {
    if (!control)
        return;
    m_focus = control;
    control->setFocus(Qt::OtherFocusReason);
}

bool CEditorPage::ReadRow(CUnicodeStringArray* names, CUnicodeStringArray* values) const {
    if (!m_inputs.employee || !names || !values)
        return false;
    return m_inputs.employee->GetColumns(names) && m_inputs.employee->GetRow(0, values);
}

bool CEditorPage::WriteRow(const CUnicodeStringArray& values) {
    return m_inputs.employee && m_inputs.employee->SetRow(0, values);
}

CUnicodeString RemarkSummary(const CUnicodeString& remark) {
    CUnicodeString summary;
    if (remark.IsEmpty()) {
        summary.SetString("Geen");
        return summary;
    }
    summary.SetInt(remark.GetLength());
    summary.ConcatenateString(" tekens");
    return summary;
}

CUnicodeString NormaliseAmount(const CUnicodeString& typed) {
    const std::u16string_view text = typed.View().substr(
        0, std::min<std::size_t>(typed.View().size(), kAmountCharactersConsidered));
    std::u16string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= u'0' && c <= u'9')
            result += c;
        else if ((c == u'.' || c == u',') && i + 3 == text.size())
            result += u',';
    }
    CUnicodeString normal;
    normal.SetString(std::u16string_view(result));
    return normal;
}

void NormaliseAmountOnLeave(QWidget* edit, const CEditorPage* page) {
    auto* line = qobject_cast<QLineEdit*>(edit);
    if (line)
        line->installEventFilter(new AmountNormaliser(line, page));
}

bool SetRowValue(const CUnicodeStringArray& names, CUnicodeStringArray* values, const char* column,
                 const CUnicodeString& value) {
    const int index = names.FindNoCase(column);
    return index >= 0 && values && values->SetAt(index, value);
}

bool SetRowValue(const CUnicodeStringArray& names, CUnicodeStringArray* values, const char* column,
                 const char* value) {
    return SetRowValue(names, values, column, CUnicodeString(value));
}

CUnicodeString RowValue(const CUnicodeStringArray& names, const CUnicodeStringArray& values,
                        const char* column) {
    const int index = names.FindNoCase(column);
    const CUnicodeString* value = index >= 0 ? values.ElementAt(index) : nullptr;
    return value ? *value : CUnicodeString();
}

} // namespace velmora
