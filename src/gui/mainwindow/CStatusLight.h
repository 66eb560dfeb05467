#pragma once

#include "gui/skin/CPngButton.h"

namespace trevolin::gui {

// One of the main window's lock lights. It is drawn from the skin like a
// button, but it only shows a state: the mouse and the focus pass it by,
// and a screen reader meets it as status text whose name says whether it
// is on ("Caps Lock light, off"), never as a button that does nothing.
class CStatusLight final : public CPngButton {
    Q_OBJECT
public:
    explicit CStatusLight(QWidget* parent);
};

}  // namespace trevolin::gui
