// The workers of the account dialogs' blocking service calls. Each takes its
// inputs while not running, makes one call in run() and reports its result
// by signal (queued to the GUI thread). Passwords and codes are never logged.
#pragma once

#include <QString>
#include <QThread>

#include <string>

// How long an account dialog waits for its worker before it says the request
// timed out.
constexpr int kAccountRequestTimeoutMs = 60000;

// Asks the service to send a verification code (flow 0 registration,
// 1 password recovery) to a mobile number.
class verifyCodeThread : public QThread {
    Q_OBJECT

public:
    explicit verifyCodeThread(QThread* parent = nullptr);
    void setValue(int flow, QString phone);

signals:
    void on_verify_code_result(int rc);

protected:
    void run() override;

private:
    int flow = 0;
    QString phone;
};

// Registration and password change: a number and a password.
class AccountRequestThread : public QThread {
    Q_OBJECT

public:
    void setValue(QString phone, QString password);

signals:
    void invoke_register(int rc);

protected:
    explicit AccountRequestThread(QThread* parent);
    void run() override;
    virtual int request(const std::string& number, const std::string& secret, std::string& errmsg) = 0;
    virtual const char* logLabel() const = 0;

private:
    QString phone;
    QString password;
};

// NubiApi::accountRegister
class RegThread : public AccountRequestThread {
    Q_OBJECT

public:
    explicit RegThread(QThread* parent = nullptr);

protected:
    int request(const std::string& number, const std::string& secret, std::string& errmsg) override;
    const char* logLabel() const override;
};

// NubiApi::modifyPassword
class LookforThread : public AccountRequestThread {
    Q_OBJECT

public:
    explicit LookforThread(QThread* parent = nullptr);

protected:
    int request(const std::string& number, const std::string& secret, std::string& errmsg) override;
    const char* logLabel() const override;
};
