// This game's one combination: cards of a single value, any number, in which
// 2s, jokers and the special card may stand in. Recognition, the search for a
// set that beats a given one (the hints) and the comparison of two sets.
#include <algorithm>
#include <cstring>
#include <vector>

#include "rules/VkBrTable.h"

namespace {

constexpr int32_t PLAIN_LIMIT = 20; // indexes 0..19 hold plain values

// The plain values present among indexes 0..19: how many, and the first.
int32_t PlainValues(const int32_t* counters, int32_t* value)
{
    int32_t present = 0;
    *value = 0;
    for (int32_t i = 0; i < PLAIN_LIMIT; ++i) {
        if (counters[i] > 0) {
            // Only the first hit is stored, so with several plain values present this is the
            // lowest. Callers reject that case by the returned count.
            if (present++ == 0)
                *value = i;
        }
    }
    return present;
}

// What a candidate set takes from the hand.
struct Take {
    int32_t value; // its plain value, 0 for fillers only
    int32_t count; // cards of that value
    int32_t twos, small, big, special;
    // The finished set is started with this same key, which lets a later search recognise an
    // earlier answer through skipKey. The number of 2s is not part of it.
    int32_t Key() const { return CardKey(special, big, small, value); }
};

} // namespace

// Adds to the counters without clearing them, so callers pass zeroed arrays. Returns the number of
// valid ids, or 0 when the array is too short.
int32_t CVkBrTable::CountCardsByValue(const int32_t* ids, int32_t n, int32_t* counters, int32_t length)
{
    if (length < VALUE_COUNTERS)
        return 0;
    int32_t counted = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (!IsValidCardID(ids[i]))
            continue;
        ++counted;
        // The special card is tested first, so it is counted under VALUE_SPECIAL and not under its
        // ordinary value.
        if (ids[i] == m_nSpecialCard)
            ++counters[VALUE_SPECIAL];
        else
            ++counters[GetCardOrder(ids[i], 1, 0)];
    }
    return counted;
}

int32_t CVkBrTable::FirstPositive(const int32_t* array, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) {
        if (array[i] > 0)
            return i;
    }
    return -1;
}

// Moves cards of one value from src to the end of the cards in dest, which must be padded with -1.
// Each card taken is blanked in src, so a later call on the same array cannot take it twice.
// Returns how many were moved, which may be fewer than asked.
int32_t CVkBrTable::MoveValueCards(int32_t* dest, int32_t destLength, int32_t* src, int32_t srcLength, int32_t index,
                                   int32_t count)
{
    int32_t start = 0;
    while (start < destLength && dest[start] != -1)
        ++start;
    int32_t moved = 0;
    for (int32_t i = 0; i < srcLength && start + moved < destLength; ++i) {
        int32_t id = src[i];
        if (!IsValidCardID(id))
            continue;
        // For the special card the count is not consulted: it is taken whenever it is in src.
        // Callers that want none must not call.
        if (index == VALUE_SPECIAL) {
            if (id != m_nSpecialCard)
                continue;
        } else if (moved >= count || id == m_nSpecialCard || GetCardOrder(id, 1, 0) != index) {
            continue;
        }
        dest[start + moved++] = id;
        src[i] = -1;
    }
    // Sorts only the cards just added, so the groups placed by earlier calls keep their position.
    if (index != VALUE_SPECIAL && moved == count)
        std::sort(dest + start, dest + start + moved);
    return moved;
}

BOOL CVkBrTable::GetUniteDetails(const int32_t* ids, int32_t n, UniteDetails* details, DWORD mask)
{
    // Details that already hold a set are left as they are, and the ids are not looked at.
    if (details->nUniteCount > 0)
        return TRUE;
    if (mask & UT_SINGLE)
        AppendUnite(ids, n, CountValidCards(ids, n), details);
    return details->nUniteCount > 0 ? TRUE : FALSE;
}

// The first argument has no effect on the outcome.
BOOL CVkBrTable::GetUniteDetails(int32_t, const int32_t* ids, int32_t n, UniteDetails* details, DWORD mask)
{
    return GetUniteDetails(ids, n, details, mask);
}

BOOL CVkBrTable::AppendUnite(const int32_t* ids, int32_t n, int32_t count, UniteDetails* details)
{
    if (n < 1 || count < 1 || details->nUniteCount < 0 || details->nUniteCount >= UNITE_DETAILS_MAX)
        return FALSE;
    int32_t counters[VALUE_COUNTERS] = {};
    CountCardsByValue(ids, n, counters, VALUE_COUNTERS);
    CardUnite* slot = &details->uniteCards[details->nUniteCount];
    // A zeroed slot has no value, which sends MatchUnite to recognition instead of the search.
    memset(slot, 0, sizeof(*slot));
    if (!MatchUnite(ids, n, counters, VALUE_COUNTERS, slot, 0))
        return FALSE;
    // The slot counts only after a match; a failed attempt leaves it to be reused by the next
    // call.
    ++details->nUniteCount;
    return TRUE;
}

// Does one of two jobs, depending on what unite holds on entry. With a type and a value it is the
// set to beat and is replaced by a stronger one from the hand; otherwise ids as a whole are
// recognised as one set. The counters must have been counted from the same ids.
BOOL CVkBrTable::MatchUnite(const int32_t* ids, int32_t n, int32_t* counters, int32_t length, CardUnite* unite,
                            int32_t skipKey)
{
    if (length < VALUE_COUNTERS || n < 1)
        return FALSE;
    if (unite->dwType == UT_SINGLE && unite->nValue != 0)
        return SearchUnite(ids, n, counters, unite, skipKey);

    int32_t c = CountValidCards(ids, n);
    if (c == 0)
        return FALSE;
    int32_t v = 0;
    int32_t plain = PlainValues(counters, &v);
    // Two different plain values can never form one set, whatever fillers lie beside them.
    if (plain > 1)
        return FALSE;
    int32_t keyValue = v;
    if (plain == 0) {
        // No plain value: the 2s are the value, else the first joker or special present.
        if (counters[VALUE_TWOS] > 0) {
            v = keyValue = VALUE_TWOS;
        } else {
            // With only jokers or the special card, the key gets no plain value; v just tells
            // which group is laid down first.
            keyValue = 0;
            v = -1;
            for (int32_t i : {VALUE_SMALL_JOKER, VALUE_BIG_JOKER, VALUE_SPECIAL}) {
                if (counters[i] > 0) {
                    v = i;
                    break;
                }
            }
            if (v == -1)
                return FALSE;
        }
    }
    StartUnite(unite, UT_SINGLE, UT_SINGLE,
               CardKey(counters[VALUE_SPECIAL], counters[VALUE_BIG_JOKER], counters[VALUE_SMALL_JOKER], keyValue), c);
    // MoveValueCards blanks its source, so it works on a copy and the caller's ids stay whole.
    std::vector<int32_t> pool(ids, ids + n);
    int32_t* src = pool.data();
    MoveValueCards(unite->nCardIDs, UNITE_CARD_MAX, src, n, v, counters[v]);
    for (int32_t i : {VALUE_TWOS, VALUE_SMALL_JOKER, VALUE_BIG_JOKER, VALUE_SPECIAL}) {
        if (i != v && counters[i] > 0)
            MoveValueCards(unite->nCardIDs, UNITE_CARD_MAX, src, n, i, counters[i]);
    }
    return TRUE;
}

// Looks for a set of the same size that beats unite. On success unite becomes the answer; on FALSE
// it still holds the set to beat.
BOOL CVkBrTable::SearchUnite(const int32_t* ids, int32_t n, const int32_t* counters, CardUnite* unite, int32_t skipKey)
{
    const int32_t total = unite->nCardCount;
    if (n < total || total < 1)
        return FALSE;
    int32_t prev[VALUE_COUNTERS] = {};
    if (CountCardsByValue(unite->nCardIDs, UNITE_CARD_MAX, prev, VALUE_COUNTERS) == 0)
        return FALSE;
    int32_t t = 0;
    int32_t plain = PlainValues(prev, &t);
    if (plain > 1 || prev[VALUE_SPECIAL] > 0)
        return FALSE;
    // Beside a plain value, 2s count as that value. Three cards of index 5, one 2 and a small
    // joker become four of index 5, so need is 4 and the joker is answered separately.
    if (plain == 1) {
        prev[t] += prev[VALUE_TWOS];
        prev[VALUE_TWOS] = 0;
    }
    int32_t need = plain == 1 ? prev[t] : 0;

    int32_t hand[VALUE_COUNTERS];
    memcpy(hand, counters, sizeof(hand));
    // Top cards first: each needs a stronger stand-in.
    Take base{0, 0, 0, 0, 0, 0};
    // Takes the card out of the counted hand, so the candidates built later cannot spend it again.
    auto use = [&](int32_t index, int32_t& used) {
        if (hand[index] <= 0)
            return false;
        --hand[index];
        ++used;
        return true;
    };
    for (int32_t i = 0; i < prev[VALUE_BIG_JOKER]; ++i) {
        if (!use(VALUE_SPECIAL, base.special))
            return FALSE;
    }
    for (int32_t i = 0; i < prev[VALUE_SMALL_JOKER]; ++i) {
        // The weakest card that still beats is tried first. Against a big and a small joker, a
        // hand with the special card and a big joker answers with exactly those two.
        if (!use(VALUE_BIG_JOKER, base.big) && !use(VALUE_SPECIAL, base.special))
            return FALSE;
    }
    for (int32_t i = 0; i < prev[VALUE_TWOS]; ++i) {
        if (!use(VALUE_SMALL_JOKER, base.small) && !use(VALUE_BIG_JOKER, base.big) && !use(VALUE_SPECIAL, base.special))
            return FALSE;
    }

    std::vector<Take> candidates;
    // Without a plain value in the set to beat, the replacements chosen above are already the
    // whole answer.
    if (t == 0) {
        candidates.push_back(base);
    } else {
        for (int32_t v = t + 1; v <= VALUE_TWOS; ++v) {
            if (hand[v] == need)
                candidates.push_back(Take{v, need, base.twos, base.small, base.big, base.special});
        }
        for (int32_t v = t + 1; v <= VALUE_TWOS; ++v) {
            if (hand[v] > need)
                candidates.push_back(Take{v, need, base.twos, base.small, base.big, base.special});
        }
        const int32_t fillers[4] = {VALUE_TWOS, VALUE_SMALL_JOKER, VALUE_BIG_JOKER, VALUE_SPECIAL};
        auto fill = [&](Take take, int32_t missing) -> bool {
            int32_t* used[4] = {&take.twos, &take.small, &take.big, &take.special};
            for (int32_t f = 0; f < 4 && missing > 0; ++f) {
                int32_t n = std::min(hand[fillers[f]], missing);
                *used[f] += n;
                missing -= n;
            }
            if (missing > 0)
                return false;
            candidates.push_back(take);
            return true;
        };
        for (int32_t v = t + 1; v <= 18; ++v) {
            if (hand[v] >= 1 && hand[v] < need)
                fill(Take{v, hand[v], base.twos, base.small, base.big, base.special}, need - hand[v]);
        }
        // With enough 2s, the loops above have already offered them as a group, so this covers
        // only the mixed case.
        if (hand[VALUE_TWOS] < need)
            fill(Take{0, 0, base.twos, base.small, base.big, base.special}, need);
    }

    const Take* chosen = nullptr;
    // A zero skipKey asks for the first hint. Otherwise the answer is the first candidate with
    // another key after the one that matches, so passing back each answer's key walks the list. An
    // unknown key or the last one ends in FALSE.
    if (skipKey == 0) {
        if (!candidates.empty())
            chosen = &candidates.front();
    } else {
        BOOL met = FALSE;
        for (const Take& take : candidates) {
            if (take.Key() == skipKey) {
                met = TRUE;
                continue;
            }
            if (met) {
                chosen = &take;
                break;
            }
        }
    }
    if (chosen == nullptr)
        return FALSE;

    // From here unite is rewritten as the answer, so everything needed from the set to beat was
    // read before, including total.
    StartUnite(unite, UT_SINGLE, UT_SINGLE, chosen->Key(), total);
    std::vector<int32_t> pool(ids, ids + n);
    int32_t* src = pool.data();
    if (chosen->value != 0)
        MoveValueCards(unite->nCardIDs, UNITE_CARD_MAX, src, n, chosen->value, chosen->count);
    MoveValueCards(unite->nCardIDs, UNITE_CARD_MAX, src, n, VALUE_TWOS, chosen->twos);
    MoveValueCards(unite->nCardIDs, UNITE_CARD_MAX, src, n, VALUE_SMALL_JOKER, chosen->small);
    MoveValueCards(unite->nCardIDs, UNITE_CARD_MAX, src, n, VALUE_BIG_JOKER, chosen->big);
    // The check matters because MoveValueCards ignores the count for the special card and would
    // add it even when the candidate does not use it.
    if (chosen->special > 0)
        MoveValueCards(unite->nCardIDs, UNITE_CARD_MAX, src, n, VALUE_SPECIAL, chosen->special);
    return TRUE;
}

BOOL CVkBrTable::CompareCards(const CardUnite* previous, const CardUnite* next)
{
    // Every type bit of the previous set must be in the next set's beat mask. If the types then
    // differ, the next set wins without comparing cards.
    if ((next->dwBeatMask & previous->dwType) != previous->dwType)
        return FALSE;
    if (next->dwType != previous->dwType)
        return TRUE;
    if (next->nCardCount != previous->nCardCount)
        return FALSE;
    int32_t a[VALUE_COUNTERS] = {}, b[VALUE_COUNTERS] = {};
    CountCardsByValue(previous->nCardIDs, UNITE_CARD_MAX, a, VALUE_COUNTERS);
    CountCardsByValue(next->nCardIDs, UNITE_CARD_MAX, b, VALUE_COUNTERS);
    for (int32_t* side : {a, b}) {
        int32_t v = 0;
        int32_t plain = PlainValues(side, &v);
        if (plain > 1)
            return FALSE;
        // Folds 2s into the plain value as SearchUnite does, so both judge a set alike.
        if (plain == 1) {
            side[v] += side[VALUE_TWOS];
            side[VALUE_TWOS] = 0;
        }
    }
    // Pairs the lowest cards left on each side, and each card of next must rank strictly higher.
    // Two of index 5 with a small joker are not beaten by three of index 6: the first two pairs
    // pass, but the joker then meets a 6.
    for (;;) {
        int32_t i = FirstPositive(a, VALUE_COUNTERS);
        int32_t j = FirstPositive(b, VALUE_COUNTERS);
        // The equal card counts checked above are why a side running out means that all pairs were
        // won.
        if (i == -1 || j == -1)
            return TRUE;
        if (j <= i)
            return FALSE;
        --a[i];
        --b[j];
    }
}
