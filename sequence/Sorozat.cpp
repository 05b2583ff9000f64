/*
 * Runs sums, searches, extremes, a sort and set operations over ten integers numbered from 1, with
 * counters and results left in the object's fields. Calls on one object therefore overwrite each
 * other's state and must not overlap. The three set commands rebuild both sets each time and
 * return a reference to the same result field, so a caller who needs an earlier result must copy
 * it before the next one.
 */
#include "Sorozat.h"

#include <algorithm>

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
        // The bound is tested before the access, since At throws for position 11. An absent value
        // leaves i at 11, which makes the result false.
        ++i;
    } while (i <= Hossz && At(i) != keresett);
    return i <= Hossz;
}

std::int32_t TSorozat::MaxElem() {
    i = 0;
    hely = 1;
    do {
        ++i;
        // The strict comparison keeps the first of equal maxima: 3, 9, 9 leaves hely at 2.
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
    // When x is absent, i has run to 11 and hely keeps its 0; otherwise it is the lowest position
    // of x.
    if (i <= Hossz) hely = i;
    return hely;
}

std::int32_t TSorozat::MinElem() {
    i = 0;
    hely = 1;
    do {
        ++i;
        if (At(i) < At(hely)) hely = i;
    } while (i != Hossz);
    return At(hely);
}

// Each outer pass carries the largest of the first kulso values to position kulso. The outer loop
// must stop at 1: the inner one would then wait for belso to equal 0, which it has already passed.
void TSorozat::Buborek() {
    rendezett = tomb;
    kulso = Hossz;
    do {
        belso = 0;
        do {
            ++belso;
            if (Rendezett(belso) > Rendezett(belso + 1)) {
                csere = Rendezett(belso);
                Rendezett(belso) = Rendezett(belso + 1);
                Rendezett(belso + 1) = csere;
            }
        } while (belso != kulso - 1);
        --kulso;
    } while (kulso != 1);
}

std::int32_t TSorozat::LogaritmikusKereses(std::int32_t x) {
    // Sorting on each call picks up any change made to tomb since the last one.
    Buborek();
    hely = 0;
    also = 1;
    felso = Hossz;
    do {
        // With the sorted values 1 to 10 and x = 7, the middle goes 5, 8, 6, 7. Among duplicates,
        // whichever the middle hits first is reported.
        kozep = (also + felso) / 2;
        if (Rendezett(kozep) < x)
            also = kozep + 1;
        else if (Rendezett(kozep) > x)
            felso = kozep - 1;
    } while (also <= felso && Rendezett(kozep) != x);
    // The loop also ends when the range runs empty, so the last middle is compared once more.
    if (Rendezett(kozep) == x) hely = kozep;
    return hely;
}

void TSorozat::HalmazFromTomb() {
    halmaz.clear();
    // The linear lookup covers at most ten values, so it adds nothing to the cost in the length of
    // the other sequence.
    for (std::int32_t value : tomb)
        if (std::find(halmaz.begin(), halmaz.end(), value) == halmaz.end()) halmaz.push_back(value);
}

void TSorozat::MasikFrom(const std::vector<std::int32_t>& other) {
    masik = other;
    std::sort(masik.begin(), masik.end());
    // unique drops only neighbouring repeats, hence the sort before it.
    masik.erase(std::unique(masik.begin(), masik.end()), masik.end());
}

const std::vector<std::int32_t>& TSorozat::Unio(const std::vector<std::int32_t>& other) {
    HalmazFromTomb();
    MasikFrom(other);
    eredmeny = halmaz;
    // A value of the other sequence joins once: at its first occurrence,
    // unless the hidden set has it already.
    std::vector<bool> joined(masik.size());
    for (const std::int32_t value : halmaz)
        if (const auto at = std::lower_bound(masik.begin(), masik.end(), value);
            at != masik.end() && *at == value)
            joined[static_cast<std::size_t>(at - masik.begin())] = true;
    // For hidden 3, 5 and other 7, 5, 7, 2, the 5 is already marked, the first 7 joins and marks
    // itself, and the result is 3, 5, 7, 2.
    for (const std::int32_t value : other) {
        // masik holds every value of other, so the search always finds it and k is a valid index.
        const auto k = static_cast<std::size_t>(
            std::lower_bound(masik.begin(), masik.end(), value) - masik.begin());
        if (joined[k]) continue;
        joined[k] = true;
        eredmeny.push_back(value);
    }
    return eredmeny;
}

const std::vector<std::int32_t>& TSorozat::Metszet(const std::vector<std::int32_t>& other) {
    HalmazFromTomb();
    MasikFrom(other);
    eredmeny.clear();
    for (const std::int32_t value : halmaz)
        if (std::binary_search(masik.begin(), masik.end(), value)) eredmeny.push_back(value);
    return eredmeny;
}

const std::vector<std::int32_t>& TSorozat::Osszefuttatas(const std::vector<std::int32_t>& other) {
    HalmazFromTomb();
    MasikFrom(other);
    // A copy is sorted, because halmaz keeps the order of first occurrence.
    std::vector<std::int32_t> sajat = halmaz;
    std::sort(sajat.begin(), sajat.end());
    eredmeny.clear();
    eredmeny.reserve(sajat.size() + masik.size());
    ka = 0;
    kb = 0;
    while (ka < sajat.size() && kb < masik.size()) {
        if (sajat[ka] < masik[kb]) {
            eredmeny.push_back(sajat[ka++]);
        } else if (masik[kb] < sajat[ka]) {
            eredmeny.push_back(masik[kb++]);
        } else {
            // Equal heads give one value and advance both sides: 1, 4 and 4, 6 merge to 1, 4, 6.
            eredmeny.push_back(sajat[ka++]);
            ++kb;
        }
    }
    // At least one side is used up by now, so at most one of these two appends adds anything.
    eredmeny.insert(eredmeny.end(), sajat.begin() + static_cast<std::ptrdiff_t>(ka), sajat.end());
    eredmeny.insert(eredmeny.end(), masik.begin() + static_cast<std::ptrdiff_t>(kb), masik.end());
    return eredmeny;
}
