#include "core/General/Driver/woxFrontEnd.h"

int main(int argc, char** argv) {
    return _skarvel_m(argc, argv);
}
