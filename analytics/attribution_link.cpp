// AttributionLink: a connect at start and on each resume; going to the background reports nothing.
#include "analytics/attribution_link.h"

#include "platform/attribution.h"

namespace Orvix::Analytics {

void AttributionLink::Connect() {
    engine::AttributionInstance service = engine::Attribution::GetInstance(SdkKey);
    service.SetAppStoreType(engine::AppStoreType::GooglePlay);
    service.Connect();
}

void AttributionLink::Start() {
    Connect();
}

void AttributionLink::OnApplicationPause(bool paused) {
    if (!paused) Connect();
}

}  // namespace Orvix::Analytics
