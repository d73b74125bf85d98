/*
 * Maps result codes to Chinese messages through one switch that returns string literals, so
 * callers must not free or change what they get.
 */
#include "nubi/NubiResult.h"

namespace nubi {

const char* resultText(int code) {
    switch (code) {
    case rc::kOk: return "";
    case rc::kInternal: return "服务内部错误";
    case rc::kNoNetwork: return "当前网络不可用";
    case rc::kStorage: return "服务数据无法读写";
    case rc::kNotRegisteredRecover: return "该手机号未注册";
    case rc::kWrongPassword: return "密码错误";
    case rc::kAlreadyRegistered: return "该手机号已注册";
    case rc::kUnknownNumber: return "该手机号未注册";
    case rc::kUnusableNumber: return "手机号不可用";
    case rc::kInvalidArgument: return "请求参数有误";
    case rc::kPasswordRule: return "密码不符合规范";
    case rc::kCodeWrong: return "验证码错误";
    case rc::kCodeExpired: return "验证码已过期，请重新获取";
    case rc::kCodeUsedUp: return "验证码已失效，请重新获取";
    case rc::kNoVerification: return "请先获取并验证验证码";
    case rc::kTooFrequent: return "验证码发送过于频繁，请稍后再试";
    case rc::kLocked: return "登录失败次数过多，请稍后再试";
    case rc::kNotSignedIn: return "请先登录";
    case rc::kNoBackup: return "云端没有该类数据的备份";
    case rc::kNoLocalData: return "本地没有可备份的数据";
    case rc::kRefusedUrl: return "不支持的下载地址";
    case rc::kNotFound: return "资源不存在";
    case rc::kCacheFull: return "日志缓存已满";
    case rc::kNoIdentity: return "尚未获取用户标识";
    // A code without a case of its own still yields a printable message, never a null pointer.
    default: return "服务请求失败";
    }
}

}  // namespace nubi
