// wenlora-hand-writing: the handwriting pad. The user writes characters or
// a whole line with the mouse; the running input-method module recognises
// them and commits the chosen candidate to the focused application.
#include <QDebug>

#include "dump_handler.h"
#include "dumptool.h"
#include "mainwindow.h"
#include "pad_resources.h"
#include "wtk/application.h"
#include "wtk/log_manager.h"
#include "wtk/title_bar.h"
#include "wtk/window_util.h"

int main(int argc, char* argv[]) {
    DumpTool::getInstance()->setAppName("wenlora-hand-writing");
    installDumpHandler();

    wtk::Application app(argc, argv);
    app.setOrganizationName("wenlora");
    app.setApplicationName("wenlora-hand-writing");
    app.setApplicationVersion("1.0");
    app.setAttribute(Qt::AA_UseHighDpiPixmaps);
    app.setProductName("wenlora");
    app.setApplicationDescription("quorvel inputmethod app on linux.");

    wtk::LogManager::registerConsoleAppender();
    wtk::LogManager::registerFileAppender();

    if (!app.setSingleInstance("wenlora-hand-writing")) {
        qDebug() << "wenlora-hand-writing is already running!";
        return 0;
    }

    pad_resources::init();
    int result = 0;
    {
        MainWindow window;
        window.show();
        window.titlebar()->setVisible(false);
        window.setTitlebarShadowEnabled(false);
        wtk::moveToCenter(&window);
        result = app.exec();
    }
    pad_resources::cleanup();
    return result;
}
