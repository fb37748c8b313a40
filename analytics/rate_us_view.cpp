// RateUsView: either answer hides the card at once and removes it a second later.
#include "analytics/rate_us_view.h"

#include "analytics/rate_us_manager.h"

void RateUsView::OnRateBtn() {
    if (RateUsManager* manager = RateUsManager::inst.get()) manager->rateApp();
    Dismiss();
}

void RateUsView::OnCloseBtn() {
    Dismiss();
}

void RateUsView::Dismiss() {
    gameObject().SetActive(false);
    engine::Destroy(gameObject(), 1.0f);
}
