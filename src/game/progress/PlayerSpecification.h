#pragma once
// One character row of the character garage; the same four numbers as a vehicle row.
struct PlayerSpecification {
    int speed = 0;
    int Power = 0;
    int ChargeCapacity = 0;
    int UpgradePrice = 0;
};
