#pragma once
// One vehicle row of the vehicle garage, in the order the catalog lists them.
struct specification {
    int speed = 0;
    int Power = 0;
    int ChargeCapacity = 0;
    int UpgradePrice = 0;
};
