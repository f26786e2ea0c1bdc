#pragma once
// Creates the analysis views of the tabs. Optional (TMainServices): without a factory, and for
// a view number the factory returns null for, the window shows a placeholder naming the view.

class QWidget;

namespace movra::mainwindow::ui {

class TChildForm;

class TViewFactory {
public:
    virtual ~TViewFactory() = default;
    // The view of `viewNumber` (0..5, the view table's order) as a child of `parent`, or null
    // when this factory has no view of that number.
    virtual TChildForm* CreateView(int viewNumber, QWidget* parent) = 0;
};

} // namespace movra::mainwindow::ui
