#include <QByteArray>

#include <gtest/gtest.h>

#include "base/passwordcipher.h"

namespace {

// Texts as the settings key enciphers them: a round trip alone would not notice a wrong key
// schedule, as long as both directions got it wrong the same way.
TEST(PasswordCipher, KnownAnswersOfTheSettingsKey) {
    const struct {
        const char* password;
        const char* stored;
    } cases[] = {{"secret", "DuxFIozZ"}, {"pw", "Df4="}, {"", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(PasswordCipher::Encipher(QLatin1String(c.password)), QLatin1String(c.stored))
            << c.password;
        EXPECT_EQ(PasswordCipher::Decipher(QLatin1String(c.stored)), QLatin1String(c.password))
            << c.stored;
    }
}

TEST(PasswordCipher, RoundTripsAndKeepsTheLength) {
    for (const QString& password :
         {QStringLiteral("a"), QStringLiteral("secret"), QStringLiteral("p&ss=w+rd 12345678")}) {
        const QString stored = PasswordCipher::Encipher(password);
        EXPECT_EQ(stored, PasswordCipher::Encipher(password)) << "deterministic";
        EXPECT_NE(stored, password);
        EXPECT_EQ(QByteArray::fromBase64(stored.toLatin1()).size(), password.size());
        EXPECT_EQ(PasswordCipher::Decipher(stored), password);
        // Characters outside the Base64 alphabet are skipped when reading.
        EXPECT_EQ(PasswordCipher::Decipher(QStringLiteral("\n ") + stored + QStringLiteral("*")),
                  password);
    }
}

}  // namespace
