// The input rules of the account dialogs: the mobile number (11 digits, 1
// then 3-9) and the password rule of registration and recovery.
#pragma once

#include <QString>

class QObject;
class QValidator;

namespace account_checks {

// "" when the number is usable, else the text to show under the field:
// "手机号不能为空" or "手机号格式不正确".
QString phoneError(const QString& phone);
// 6 to 30 ASCII letters and digits, not all digits and not all letters.
bool passwordFollowsRule(const QString& password);

// Validators of the line edits (owned by `parent`): the number field takes
// only a prefix of a valid number, the password fields letters and digits.
QValidator* phoneValidator(QObject* parent);
QValidator* passwordValidator(QObject* parent);

}  // namespace account_checks
