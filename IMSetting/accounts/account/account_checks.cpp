#include "account_checks.h"

#include <QRegExp>
#include <QRegExpValidator>

namespace account_checks {

namespace {
const char* const kPhonePattern = "1[3456789]\\d{9}";
}

QString phoneError(const QString& phone) {
    if (phone.isEmpty()) return QStringLiteral("手机号不能为空");
    // The number must start with a match; the validator keeps anything after
    // it out of the field.
    if (QRegExp(kPhonePattern).indexIn(phone) != 0) return QStringLiteral("手机号格式不正确");
    return QString();
}

bool passwordFollowsRule(const QString& password) {
    static const QRegExp rule("^(?![0-9]+$)(?![a-zA-Z]+$)[0-9A-Za-z]{6,30}$");
    return rule.indexIn(password) == 0;
}

QValidator* phoneValidator(QObject* parent) { return new QRegExpValidator(QRegExp(kPhonePattern), parent); }

QValidator* passwordValidator(QObject* parent) { return new QRegExpValidator(QRegExp("[0-9A-Za-z]+"), parent); }

}  // namespace account_checks
