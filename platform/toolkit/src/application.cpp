/*
 * Gives a toolkit program its look and its single-instance claim. The constructor installs the
 * style before it creates the theme manager, because the light palette starts from the style's own
 * colours. The lock object is made on the first setSingleInstance() call and kept as a member, so
 * the claim outlasts the call.
 */
#include "wtk/application.h"

#include <QDebug>

#include "program_style.h"
#include "wtk/single_instance.h"
#include "wtk/theme.h"

namespace wtk {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    // Fusion draws from the palette alone, so the dark palette of the theme
    // shows the same on every desktop.
    setStyle(new ProgramStyle());
    // The manager becomes a child of the application object and sets its palette at once, so it is
    // created here, where QApplication already exists.
    ThemeManager::instance();
}

Application::~Application() = default;

Application* Application::instance() {
    // Null when there is no application object or when it is of another class.
    return qobject_cast<Application*>(QCoreApplication::instance());
}

void Application::setProductName(const QString& name) { productName_ = name; }

void Application::setProductIcon(const QIcon& icon) { productIcon_ = icon; }

void Application::setApplicationDescription(const QString& description) {
    description_ = description;
}

// Asking for a different key gives the earlier claim up first, even if the new one then fails.
bool Application::setSingleInstance(const QString& key) {
    if (!instanceLock_) instanceLock_.reset(new SingleInstanceLock());
    switch (instanceLock_->acquire(key)) {
        case SingleInstanceLock::Result::Acquired:
            return true;
        case SingleInstanceLock::Result::HeldElsewhere:
            return false;
        // A lock that cannot be made does not keep the program from starting, so true does not
        // prove that this is the only instance.
        case SingleInstanceLock::Result::Unavailable:
            qWarning().noquote() << "wtk::Application::setSingleInstance |" << key
                                 << "is not checked:" << instanceLock_->errorString();
            return true;
    }
    return true;
}

}  // namespace wtk
