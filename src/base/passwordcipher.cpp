#include "base/passwordcipher.h"

#include <QByteArray>

#include <array>
#include <cstring>
#include <utility>

namespace {

// RC4 stream cipher. Written out here because it is a dozen lines, while the one library that
// offers it on this platform keeps it only in a legacy module.
QByteArray Rc4(const QByteArray& data) {
    const auto* key = reinterpret_cast<const unsigned char*>(PasswordCipher::SettingsKey);
    const size_t keyLength = std::strlen(PasswordCipher::SettingsKey);
    std::array<unsigned char, 256> state{};
    for (int i = 0; i < 256; ++i) {
        state[i] = static_cast<unsigned char>(i);
    }
    unsigned j = 0;
    for (int i = 0; i < 256; ++i) {
        j = (j + state[i] + key[i % keyLength]) & 0xFF;
        std::swap(state[i], state[j]);
    }
    QByteArray out(data.size(), Qt::Uninitialized);
    unsigned a = 0;
    unsigned b = 0;
    for (qsizetype n = 0; n < data.size(); ++n) {
        a = (a + 1) & 0xFF;
        b = (b + state[a]) & 0xFF;
        std::swap(state[a], state[b]);
        const unsigned char keyByte = state[(state[a] + state[b]) & 0xFF];
        out[n] = static_cast<char>(static_cast<unsigned char>(data[n]) ^ keyByte);
    }
    return out;
}

}  // namespace

QString PasswordCipher::Encipher(const QString& password) {
    return QString::fromLatin1(Rc4(password.toLocal8Bit()).toBase64());
}

QString PasswordCipher::Decipher(const QString& stored) {
    // The default Base64 decoder skips characters outside the alphabet.
    return QString::fromLocal8Bit(Rc4(QByteArray::fromBase64(stored.toLatin1())));
}
