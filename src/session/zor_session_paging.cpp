// Paging: the page keys the settings choose, turning pages and moving the
// highlight across them.
#include "zor_session.h"

#include "setting_switches.h"

void ZorSession::BtnPageUpOrDown(bool up) {
    if (candVec_.empty()) return;
    if (up) {
        if (pageNo_ > 0) {
            --pageNo_;
            isLastPage_ = false;
        }
    } else if (!isLastPage_) {
        ++pageNo_;
    }
}

int ZorSession::pageDirection(ZorKeySym key) const {
    using namespace setting_switches;
    if (key == ZorKey::Page_Up || (key == ',' && (pageBtnCtl_ & PAGE_KEYS_COMMA_PERIOD)) ||
        (key == '-' && (pageBtnCtl_ & PAGE_KEYS_MINUS_EQUALS)) ||
        (key == '[' && (pageBtnCtl_ & PAGE_KEYS_BRACKETS))) {
        return -1;
    }
    if (key == ZorKey::Page_Down || (key == '.' && (pageBtnCtl_ & PAGE_KEYS_COMMA_PERIOD)) ||
        (key == '=' && (pageBtnCtl_ & PAGE_KEYS_MINUS_EQUALS)) ||
        (key == ']' && (pageBtnCtl_ & PAGE_KEYS_BRACKETS))) {
        return 1;
    }
    return 0;
}

bool ZorSession::canTurnPage(int direction) const {
    if (direction == 0 || candVec_.empty()) return false;
    return direction < 0 ? pageNo_ > 0 : !isLastPage_;
}

void ZorSession::BtnUpOrDown(bool up) {
    if (candVec_.empty()) return;
    if (up) {
        if (candIndex_ > 0) {
            --candIndex_;
        } else if (pageNo_ > 0) {
            --pageNo_;
            isLastPage_ = false;
            candIndex_ = candNum_ - 1;
        }
        return;
    }
    // Past the last candidate on show: the next page, or the first
    // candidate again on the last page (which may be shorter than a page).
    ++candIndex_;
    if (candIndex_ >= static_cast<int>(candVec_.size())) {
        if (!isLastPage_) ++pageNo_;
        candIndex_ = 0;
    }
}
