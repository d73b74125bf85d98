// The application object of the companion programs: a QApplication that
// also carries the product's identity, the per-user single-instance check
// and the desktop theme (applied to the application's palette).
#pragma once

#include <QApplication>
#include <QIcon>
#include <QString>

#include <memory>

namespace wtk {

class SingleInstanceLock;

class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);
    ~Application() override;

    // The running Application, or null when the process made a plain
    // QApplication (as tests do).
    static Application* instance();

    void setProductName(const QString& name);
    QString productName() const { return productName_; }
    void setProductIcon(const QIcon& icon);
    QIcon productIcon() const { return productIcon_; }
    void setApplicationDescription(const QString& description);
    QString applicationDescription() const { return description_; }

    // Claims `key` for this process among the processes of the current user.
    // True when this process holds it now (also when it held it already);
    // false when another process of the user holds it. The claim ends with
    // the process, however it ends. When the claim cannot be checked at all
    // (no writable folder for the lock) the program may run: true, with a
    // warning in the log.
    bool setSingleInstance(const QString& key);

private:
    QString productName_;
    QIcon productIcon_;
    QString description_;
    std::unique_ptr<SingleInstanceLock> instanceLock_;
};

}  // namespace wtk
