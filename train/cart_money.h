// CartMoney: the base earning of one cart level at a flag pass.
#pragma once

struct CartMoney {
    int money = 0;
};
