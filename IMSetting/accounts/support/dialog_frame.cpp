/*
 * Sets up a dialog's margins and waiting animation on objects that stay the caller's: the label
 * does not take ownership of the movie.
 */
#include "dialog_frame.h"

#include <QLabel>
#include <QMovie>

#include "accounts_resources.h"
#include "wtk/framed_dialog.h"

namespace dialog_frame {

void apply(wtk::FramedDialog* dialog) {
    dialog->setWindowTitle("");
    // With a height of 300 the bottom margin is 280, which leaves 18 pixels below the 2-pixel top.
    dialog->setContentsMargins(0, 2, 0, dialog->height() - 20);
    dialog->setCloseButtonVisible(true);
}

void showSpinner(QMovie& movie, QLabel* label) {
    accounts_resources::initResources();
    movie.setFileName(":/res/logining.gif");
    label->setMovie(&movie);
    label->setScaledContents(true);
}

}  // namespace dialog_frame
