// Giving up a worker thread that may still be running. A QThread destroyed
// while it runs takes the process down, and the account workers block in
// service calls that cannot be cancelled, so a dialog that goes away first
// hands its workers over instead.
#pragma once

class QObject;
class QThread;

// Disconnects every signal of `worker` from `formerOwner`, then deletes the
// worker at once when it has ended, or on the GUI thread as soon as it ends.
// The worker must have no QObject parent.
void releaseWorker(QThread* worker, QObject* formerOwner);
