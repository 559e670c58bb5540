#pragma once

#include "ui/leaveasker.h"

#include <memory>

// Asks the leave question inside the chart window it is asked over: a panel
// drawn as a layer of that window, above its chart, with the message box's
// title, question and buttons. Nothing the desktop does with windows can put
// it behind the chart or on another screen. Answered by mouse, and by
// keyboard wherever the program has the keyboard: Escape and Return keep
// the run going (Cancel is the default), Tab and the arrows move between the
// buttons, Space and Return press the one chosen.
class LayerLeaveAsker final : public LeaveAsker
{
public:
    bool confirmLeave(QWidget *over) override;
};

// The asker for this desktop: the layer on Wayland (natively or through
// XWayland), where a separate question window may land behind the chart or
// on another screen; the message box elsewhere.
std::unique_ptr<LeaveAsker> MakeLeaveAsker();
