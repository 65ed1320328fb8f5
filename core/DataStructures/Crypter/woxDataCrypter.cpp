#include "core/DataStructures/Crypter/woxDataCrypter.h"

#include "core/DataStructures/Crypter/woxMD5Crypter.h"

woxDataCrypter::woxDataCrypter(woxCrypter::woxType type) {
    if (type == woxCrypter::MD5) crypter_ = std::make_unique<woxMD5Crypter>();
}
