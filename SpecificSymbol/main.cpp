// wenlora-specific-symbol: the symbol pad. Inserts symbols chosen from
// thirteen tables or from the row of recently used ones into the focused
// application, through the running input-method module.
#include <QDebug>
#include <QIcon>

#include "dump_handler.h"
#include "dumptool.h"
#include "loginit.h"
#include "mainwindow.h"
#include "quit_on_signals.h"
#include "symboltables.h"
#include "usesymbolconf.h"
#include "wtk/application.h"
#include "wtk/log_manager.h"
#include "wtk/title_bar.h"
#include "wtk/window_util.h"

int main(int argc, char* argv[]) {
    logInit();
    DumpTool::getInstance()->setAppName("wenlora-specific-symbol");
    installDumpHandler();

    wtk::Application app(argc, argv);
    const QIcon logo(icon_name().arg("wenlora-logo.svg"));
    app.setWindowIcon(logo);
    app.setOrganizationName("wenlora");
    app.setApplicationName("wenlora-specific-symbol");
    app.setApplicationVersion("1.0");
    app.setAttribute(Qt::AA_UseHighDpiPixmaps);
    app.setProductIcon(logo);
    app.setProductName("wenlora");
    app.setApplicationDescription("quorvel inputmethod app on linux.");

    wtk::LogManager::registerConsoleAppender();
    wtk::LogManager::registerFileAppender();

    if (!app.setSingleInstance("wenlora-specific-symbol")) {
        qDebug() << "wenlora-specific-symbol is already running!";
        return 0;
    }

    UseSymbolConf::instance()->initalizeConf();

    // Before the window: its destructor saves the recent row when a quit
    // signal ends the loop.
    QuitOnSignals quitOnSignals;
    MainWindow window;
    window.show();
    window.titlebar()->setVisible(false);
    window.setTitlebarShadowEnabled(false);
    wtk::moveToCenter(&window);
    return app.exec();
}
