#include "core/DataStructures/Crypter/woxCrypter.h"

#include "core/Base/woxUtils.h"

int woxCrypter::charToHex(char character) {
    return woxUtils::charToHex(character);
}

long woxCrypter::strToHex(const char* text) {
    return woxUtils::strToHex(text);
}
