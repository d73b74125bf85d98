// The frame every dialog of the accounts and dictionaries shares: no window
// title, the form's own title row above a 2-pixel blue strip, the close
// button of the dialog base; and the waiting animation.
#pragma once

class QLabel;
class QMovie;

namespace wtk {
class FramedDialog;
}

namespace dialog_frame {

// Call after the form is set up (the margins follow the dialog's height).
void apply(wtk::FramedDialog* dialog);
// Shows the waiting animation ":/res/logining.gif" scaled in `label`; the
// movie stays stopped until started.
void showSpinner(QMovie& movie, QLabel* label);

}  // namespace dialog_frame
