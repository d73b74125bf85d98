// wenlora-setting-wizard: walks a new user through the main settings of the
// input method and writes them to the shared settings file.
#include <QDebug>
#include <QIcon>

#include "dump_handler.h"
#include "dumptool.h"
#include "widget.h"
#include "wizard_resources.h"
#include "wtk/application.h"
#include "wtk/log_manager.h"
#include "wtk/title_bar.h"
#include "wtk/window_util.h"

int main(int argc, char* argv[]) {
    // Comes before the first use of a :/images/ path, the window icon below.
    wizard_resources::init();
    DumpTool::getInstance()->setAppName("wenlora-setting-wizard");
    installDumpHandler();

    wtk::Application app(argc, argv);
    app.setOrganizationName("wenlora");
    app.setApplicationName("wenlora-setting-wizard");
    app.setApplicationVersion("1.0");
    app.setWindowIcon(QIcon(":/images/shurufa.svg"));
    app.setAttribute(Qt::AA_UseHighDpiPixmaps);
    app.setProductIcon(QIcon(":/images/shurufa.svg"));
    app.setProductName("wenlora");
    app.setApplicationDescription("quorvel inputmethod app on linux.");

    wtk::LogManager::registerConsoleAppender();
    wtk::LogManager::registerFileAppender();

    // A second start ends here with code 0, before a Widget is built, so it opens no second
    // window.
    if (!app.setSingleInstance("wenlora-setting-wizard")) {
        qDebug() << "wenlora-setting-wizard is already running!";
        return 0;
    }

    Widget window;
    window.show();
    // Widget brings its own close button and lets itself be dragged with the mouse, so it works
    // without the bar.
    window.titlebar()->setVisible(false);
    window.setTitlebarShadowEnabled(false);
    wtk::moveToCenter(&window);
    // Widget ends this loop with quit(), after a successful save or a confirmed close.
    return app.exec();
}
