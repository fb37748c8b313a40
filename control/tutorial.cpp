// Tutorial: each step's screen, the two delays and the press count of the middle step.
#include "control/tutorial.h"

#include "core/pref_keys.h"
#include "core/transform_extensions.h"
#include "economy/buy_button.h"
#include "economy/income_button.h"
#include "platform/input.h"
#include "platform/time.h"
#include "platform/tween.h"

namespace {

using Orvix::Utilities::TransformExtensions::FindDescendant;

// Runs a stepwise tutorial whose current step is a saved number. SetTutorial reads that number and
// switches panels to match, so code that changes step stores the new value first and then calls
// it. Update drives the two delays and the press count; when they run out it moves the step on or
// reveals the next hint. Step 1 shows the buy panel, step 2 the earn-faster panel, step 3 the
// merge panel, and 0 switches the tutorial's own object off.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->SetActive(shown);
}
void SetShown(const engine::Ref<engine::Transform>& node, bool shown) {
    if (engine::Transform* t = node.get()) t->gameObject().SetActive(shown);
}

}  // namespace

void Tutorial::Awake() {
    engine::Transform& root = transform();
    auto node = [&](engine::Ref<engine::Transform>& field, const char* name) {
        // A reference that is already set is kept; a name that isn't found leaves the field null,
        // which SetShown and ClickAnim accept.
        if (!field) field = FindDescendant(root, name);
    };
    auto object = [&](engine::Ref<engine::GameObject>& field, const char* name) {
        if (!field)
            if (engine::Transform* t = FindDescendant(root, name)) field = &t->gameObject();
    };
    node(_buyHand, "BuyHand");
    node(_tapToAddText, "TapToAddText");
    node(_earnFasterHand, "EarnFasterHand");
    node(_earnFasterText, "EarnFasterText");
    node(_mergeHand, "MergeHand");
    node(_mergeText, "MergeText");
    object(_tapToBuyPanel, "TapToBuyPanel");
    object(_earnFasterPanel, "EarnFasterPanel");
    object(_mergePanel, "MergePanel");
    node(_tutorial1HandPos, "Tutorial1HandPos");
    node(_tutorial1TextPos, "Tutorial1TextPos");
    node(_tutorial2HandPos, "Tutorial2HandPos");
    node(_tutorial2TextPos, "Tutorial2TextPos");
    node(_tutorial3HandPos, "Tutorial3HandPos");
    node(_tutorial3TextPos, "Tutorial3TextPos");
    object(buyBlackPanel, "BuyBlackPanel");
    object(mergeBlackPanel, "MergeBlackPanel");
}

void Tutorial::Start() {
    // Relies on Awake having filled the references, since SetTutorial moves, shows and animates
    // them.
    SetTutorial();
}

// Shows or hides the rewarded-deactive overlay on the buy and income buttons found in the current
// world. Step 1 turns it on and step 2 turns it off again.
void Tutorial::SetRewardedBlocked(bool blocked) {
    engine::World* world = engine::World::Current();
    if (!world) return;
    for (BuyButton* buy : world->FindObjectsOfType<BuyButton>())
        SetShown(buy->_rewardedDeactiveButton, blocked);
    for (IncomeButton* income : world->FindObjectsOfType<IncomeButton>())
        SetShown(income->rewardedDeactiveButton, blocked);
}

void Tutorial::SetTutorial() {
    switch (PrefKey::TutorialLv.Get()) {
        case 0:
            gameObject().SetActive(false);
            SetShown(buyBlackPanel, false);
            SetShown(_earnFasterPanel, false);
            SetShown(mergeBlackPanel, false);
            break;
        case 1:
            SetRewardedBlocked(true);
            SetShown(buyBlackPanel, true);
            // The text is moved before its panel is shown and its pulse starts; without both
            // references it stays where it is.
            if (_tapToAddText && _tutorial1TextPos) _tapToAddText->SetPosition(_tutorial1TextPos->position());
            SetShown(_tapToBuyPanel, true);
            SetShown(_earnFasterPanel, false);
            SetShown(_mergePanel, false);
            ClickAnim(_buyHand.get(), 1.2f, 0.4f);
            ClickAnim(_tapToAddText.get(), 1.1f, 0.4f);
            break;
        case 2:
            SetRewardedBlocked(false);
            SetShown(buyBlackPanel, false);
            SetShown(_tapToBuyPanel, false);
            SetShown(_earnFasterPanel, true);
            SetShown(_mergePanel, false);
            // Starts the 3 second wait in Update, after which PassTutorial1 brings in the hand and
            // text of this step.
            timer1 = true;
            break;
        case 3:
            SetShown(_tapToBuyPanel, false);
            SetShown(_earnFasterPanel, false);
            SetShown(_mergePanel, true);
            break;
        default:
            break;
    }
}

void Tutorial::PassTutorial1() {
    SetShown(_earnFasterHand, true);
    SetShown(_earnFasterText, true);
    ClickAnim(_earnFasterHand.get(), 1.1f, 0.2f);
    ClickAnim(_earnFasterText.get(), 1.1f, 0.4f);
}

void Tutorial::StartMergeTutorial() {
    // Later calls do nothing, so the pulses aren't restarted and the closing delay is started once
    // per instance.
    if (triggered) return;
    triggered = true;
    SetShown(_mergeHand, true);
    SetShown(_mergeText, true);
    ClickAnim(_mergeHand.get(), 1.2f, 0.4f);
    ClickAnim(_mergeText.get(), 1.1f, 0.4f);
    SetShown(mergeBlackPanel, true);
    timer2 = true;
}

void Tutorial::ClickAnim(engine::Transform* tr, float multiplier, float speed) {
    if (!tr) return;
    // Restarting on a node already pulsing replaces its pulse rather than stacking a second one.
    engine::tween::Kill(static_cast<const void*>(tr));
    // A pulse killed halfway leaves the node at some scale in between, so the new one starts from
    // 1.
    tr->SetLocalScale(glm::vec3(1));
    Pulse(tr, multiplier, speed);
}

// One cycle is two chained tweens, and the second one's completion calls Pulse again. With
// multiplier 1.2 and speed 0.4 the node grows to 1.2 in 0.4 s and returns to 1 in 0.3 s, a cycle
// of 0.7 s. The return takes speed - 0.1, so speed must be above 0.1.
void Tutorial::Pulse(engine::Transform* tr, float multiplier, float speed) {
    const void* id = tr;
    // The callbacks run later, so they hold this reference rather than the raw pointer and stop
    // the cycle once the node is gone. Both halves carry the same id, which lets the Kill in
    // ClickAnim reach whichever is running.
    engine::Ref<engine::Transform> node(tr);
    engine::tween::Scale(*tr, glm::vec3(multiplier), speed)
        .SetId(id)
        .SetLink(tr->gameObject())
        .SetSeenOnly()
        .OnComplete([node, multiplier, speed, id] {
            if (!node) return;
            engine::tween::Scale(*node.get(), glm::vec3(1), speed - 0.1f)
                .SetId(id)
                .SetLink(node->gameObject())
                .SetSeenOnly()
                .OnComplete([node, multiplier, speed] {
                    if (node) Pulse(node.get(), multiplier, speed);
                });
        });
}

void Tutorial::Update() {
    if (timer1) {
        counter1 += engine::Time::deltaTime();
        if (counter1 > duration1) {
            PassTutorial1();
            timer1 = false;
        }
    }
    if (timer2) {
        counter2 += engine::Time::deltaTime();
        if (counter2 > duration2) {
            // Stored before SetTutorial, which reads the key back and takes its case 0 branch.
            PrefKey::TutorialLv.Set(0);
            SetTutorial();
            timer2 = false;
        }
    }
    // Presses count once the delay of step 2 has run out.
    if (PrefKey::TutorialLv.Get() == 2 && !timer1 && engine::Input::GetMouseButtonDown(0)) {
        ++clicked;
        // The eleventh press moves on to step 3: clicked is then 11, the first value above 10.
        if (clicked > 10) {
            PrefKey::TutorialLv.Set(3);
            SetTutorial();
        }
    }
}
