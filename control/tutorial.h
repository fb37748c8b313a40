// Tutorial: the three guided first steps (buy, tap to earn faster, merge), persisted under "TutorialLv".
#pragma once

#include "core/singleton.h"

class Tutorial : public Orvix::Utilities::Singleton<Tutorial> {
public:
    engine::Ref<engine::Transform> _buyHand, _tapToAddText;
    engine::Ref<engine::Transform> _earnFasterHand, _earnFasterText;
    engine::Ref<engine::Transform> _mergeHand, _mergeText;
    engine::Ref<engine::GameObject> _tapToBuyPanel, _earnFasterPanel, _mergePanel;
    engine::Ref<engine::Transform> _tutorial1HandPos, _tutorial1TextPos, _tutorial2HandPos, _tutorial2TextPos,
        _tutorial3HandPos, _tutorial3TextPos;
    engine::Ref<engine::GameObject> buyBlackPanel, mergeBlackPanel;
    int clicked = 0;
    bool triggered = false;
    bool isTutorialPassed = false;
    bool timer1 = false;
    float counter1 = 0;
    float duration1 = 3;
    bool timer2 = false;
    float counter2 = 0;
    float duration2 = 5;

    void SetTutorial();
    void StartMergeTutorial();
    void PassTutorial1();
    // An endless pulse of `tr` to `multiplier` and back, bound to its object.
    static void ClickAnim(engine::Transform* tr, float multiplier, float speed);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void SetRewardedBlocked(bool blocked);
    static void Pulse(engine::Transform* tr, float multiplier, float speed);
};
