// One lost-focus check at a time in a window: a check that refuses a box puts the focus back
// there, which makes the box the user went to lose it; without this guard two refusing boxes
// would hand the focus back and forth for ever.
//
//   void Screen::Text4_LostFocus()
//   {
//       LeaveCheck check(checking_);
//       if (!check) return;
//       ...
//   }
#pragma once

namespace tamvex::kit {

class LeaveCheck {
public:
    explicit LeaveCheck(bool& busy) : busy_(busy), entered_(!busy) { busy_ = true; }
    ~LeaveCheck()
    {
        if (entered_) busy_ = false;
    }
    LeaveCheck(const LeaveCheck&) = delete;
    LeaveCheck& operator=(const LeaveCheck&) = delete;
    explicit operator bool() const { return entered_; }

private:
    bool& busy_;
    bool entered_;
};

}  // namespace tamvex::kit
