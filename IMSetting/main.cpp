// wenlora-setting: the settings program of the input method. One copy runs
// per user; the argument "login" (or any argument starting with it) opens the
// account login at start.
#include <QDebug>
#include <QIcon>

#include "dump_handler.h"
#include "dumptool.h"
#include "login_argument.h"
#include "mainwindow.h"
#include "setting_resources.h"
#include "wtk/application.h"
#include "wtk/log_manager.h"
#include "wtk/title_bar.h"
#include "wtk/window_util.h"

int main(int argc, char* argv[]) {
    DumpTool::getInstance()->setAppName("wenlora-setting");
    installDumpHandler();

    wtk::Application app(argc, argv);
    setting_resources::init();
    app.setWindowIcon(QIcon(":/res/shurufa.svg"));
    app.setOrganizationName("wenlora");
    app.setApplicationName("wenlora-setting");
    app.setApplicationVersion("1.0");
    app.setAttribute(Qt::AA_UseHighDpiPixmaps);
    app.setProductIcon(QIcon(":/res/shurufa.svg"));
    app.setProductName("wenlora");
    app.setApplicationDescription("quorvel inputmethod app on linux.");

    wtk::LogManager::registerConsoleAppender();
    wtk::LogManager::registerFileAppender();

    if (!app.setSingleInstance("wenlora-setting")) {
        qDebug() << "wenlora-setting is already running!";
        return 0;
    }

    MainWindow window;
    window.show();
    window.titlebar()->setVisible(false);
    window.setTitlebarShadowEnabled(false);
    wtk::moveToCenter(&window);
    if (asksForLogin(argc, argv)) window.showLogin();
    return app.exec();
}
