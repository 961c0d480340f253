#include "EmployeeListColumns.h"

#include "data/EmployeeColumns.h"

namespace velmora {

void MarkEmployeeColumns(CRecordListView& list) {
    CUnicodeStringArray names, shown;
    if (!list.GetColumnNames(&names, &shown))
        return;
    const CUnicodeStringArray& displayed = shown.IsEmpty() ? names : shown;
    for (int i = 0; i < displayed.GetCount(); ++i) {
        const ColumnDef* column = FindWerknemerColumn(displayed.ElementAt(i)->GetStringA());
        if (!column)
            continue;
        if (column->sort == SortKind::Date)
            list.SetDateColumn(i);
        else if (column->sort == SortKind::Number)
            list.SetNumberColumn(i);
        if (column->caption)
            list.SetColumnCaption(i, CUnicodeString(column->caption));
    }
}

void LayOutListAndButtons(CRecordListView& list, std::initializer_list<Button*> buttons, int top,
                          int width, int height, int above) {
    list.Resize(0, 0, width - 20, height - 50 - above);
    ControlRect first;
    if (buttons.size() == 0 || !(*buttons.begin())->GetRect(&first))
        return;
    const int y = top + height - first.bottom - 10;
    for (Button* button : buttons) {
        ControlRect rect;
        if (button->GetRect(&rect))
            button->MoveTo(rect.left, y);
    }
}

} // namespace velmora
