/*
 * Runs the account dialogs' blocking service calls on worker threads. A dialog stores the inputs
 * with setValue() and calls start(); run() then converts them to UTF-8, makes the call, logs the
 * outcome and emits the result code. Registration and password change share one run() and differ
 * only in request() and logLabel(). The service's error text goes to the log alone, so receivers
 * have just the number to act on.
 */
#include "accountrequestthread.h"

#include <QDebug>

#include <nubi/NubiApi.h>
#include "crash_support.h"

verifyCodeThread::verifyCodeThread(QThread* parent) : QThread(parent) {}

void verifyCodeThread::setValue(int codeFlow, QString number) {
    // run() reads these members without a lock, so new inputs are dropped silently while it works.
    if (isRunning()) return;
    flow = codeFlow;
    phone = number;
}

void verifyCodeThread::run() {
    wenlora::crash::ensure_thread_signal_stack();  // a stack overflow here still leaves a dump
    std::string errmsg;
    const int rc = NubiApi::sendVerify(flow, phone.toUtf8().toStdString(), errmsg);
    qDebug().noquote() << "user sendVerify, rc=" + QString::number(rc) + ", errormsg=" + QString::fromStdString(errmsg);
    emit on_verify_code_result(rc);
}

AccountRequestThread::AccountRequestThread(QThread* parent) : QThread(parent) {}

void AccountRequestThread::setValue(QString number, QString secret) {
    if (isRunning()) return;
    phone = number;
    password = secret;
}

void AccountRequestThread::run() {
    wenlora::crash::ensure_thread_signal_stack();  // a stack overflow here still leaves a dump
    std::string errmsg;
    // The subclass's call runs on this worker thread and must not touch widgets.
    const int rc = request(phone.toUtf8().toStdString(), password.toUtf8().toStdString(), errmsg);
    qDebug().noquote() << QString(logLabel()) + ", rc=" + QString::number(rc) + ", errormsg=" +
                              QString::fromStdString(errmsg);
    emit invoke_register(rc);
}

RegThread::RegThread(QThread* parent) : AccountRequestThread(parent) {}

int RegThread::request(const std::string& number, const std::string& secret, std::string& errmsg) {
    return NubiApi::accountRegister(number, secret, errmsg);
}

const char* RegThread::logLabel() const { return "user register"; }

LookforThread::LookforThread(QThread* parent) : AccountRequestThread(parent) {}

int LookforThread::request(const std::string& number, const std::string& secret, std::string& errmsg) {
    return NubiApi::modifyPassword(number, secret, errmsg);
}

const char* LookforThread::logLabel() const { return "user look for password"; }
