#pragma once
// What the HUD's weapon panel shows of a heavy weapon's charge (a label, the
// stored ratio and a circular bar). The panel makes one for each heavy weapon
// and attaches it to the part; the part tells it the ratio and the label
// ("50%") while the charge comes back. The panel owns it and keeps it for the
// whole battle. Main thread only.

#include <string>

namespace game {

class ChargeDisplay {
public:
    virtual ~ChargeDisplay() = default;
    // ratio 0..1; label as shown ("%d%%" of the whole percent).
    virtual void showCharge(float ratio, const std::string& label) = 0;

protected:
    ChargeDisplay() = default;
    ChargeDisplay(const ChargeDisplay&) = default;
    ChargeDisplay& operator=(const ChargeDisplay&) = default;
};

}  // namespace game
