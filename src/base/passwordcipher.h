#pragma once

#include <QString>

// Protects the stored feed password: RC4 keyed with SettingsKey (a fresh key schedule for
// every value), then Base64. The same password always gives the same text.
namespace PasswordCipher {

inline constexpr char SettingsKey[] = "Hq3VbN8sKe2WmT7xPd5ZyR4cLg9FuJ6a";

QString Encipher(const QString& password);
// Characters outside the Base64 alphabet in the stored text are ignored.
QString Decipher(const QString& stored);

}  // namespace PasswordCipher
