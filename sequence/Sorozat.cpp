#include "Sorozat.h"

std::int32_t TSorozat::Osszegzes() {
    osszeg = 0;
    j = 0;
    do {
        ++j;
        osszeg += At(j);
    } while (j != Hossz);
    return osszeg;
}

bool TSorozat::Eldontes(std::int32_t x) {
    keresett = x;
    i = 0;
    do {
        ++i;
    } while (i <= Hossz && At(i) != keresett);
    return i <= Hossz;
}

std::int32_t TSorozat::MaxElem() {
    i = 0;
    hely = 1;
    do {
        ++i;
        if (At(i) > At(hely)) hely = i;
    } while (i != Hossz);
    return At(hely);
}

std::int32_t TSorozat::Megszamlalas(std::int32_t x) {
    darab = 0;
    i = 0;
    do {
        ++i;
        if (At(i) == x) ++darab;
    } while (i != Hossz);
    return darab;
}

std::int32_t TSorozat::LinearisKereses(std::int32_t x) {
    hely = 0;
    i = 0;
    do {
        ++i;
    } while (i <= Hossz && At(i) != x);
    if (i <= Hossz) hely = i;
    return hely;
}
