/*
 * Drives a Button by direct calls and through the UiModule queue, then checks which handlers ran,
 * in what order and how often. Queued input waits for a frame, while Click, PointerDown and
 * PointerUp act at once. Handlers come in two kinds: code listeners, and bindings that name an
 * operation on a component. Handlers append strings to a list or raise a counter, so the tests can
 * compare the exact sequence or number of calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Button.hpp"
#include "platform/ui/UiModule.hpp"
#include "tests/support/TestWorld.hpp"

using platform::Button;
using platform::UiModule;

namespace {

// A scene-side target for bindings.
class Receiver : public platform::Component {
  public:
    std::vector<std::string> calls;
    void Open() { calls.push_back("Open"); }
    void Show(bool on) { calls.push_back(on ? "Show(true)" : "Show(false)"); }
    // std::to_string writes six decimals, so 0.5 is recorded as "Volume(0.500000)".
    void Volume(float v) { calls.push_back("Volume(" + std::to_string(v) + ")"); }
    // AddBinding refers to an operation by these strings, so a method can be bound by name only if
    // it is entered here.
    static void Messages(platform::MessageTable& t) {
        t.Add("Open", &Receiver::Open);
        t.Add("Show", &Receiver::Show);
        t.Add("Volume", &Receiver::Volume);
    }
};

struct ButtonTest : testing::Test {
    testing_support::TestWorld tw;
    Button& button = testing_support::MakeObject("button").AddComponent<Button>();
    std::vector<std::string> heard;
    // Called by the tests that need it, so those that count with their own listeners start with a
    // button that has none.
    void ListenAll() {
        button.onClick.AddListener([this] { heard.push_back("click"); });
        button.onPointerDown.AddListener([this] { heard.push_back("down"); });
        button.onPointerUp.AddListener([this] { heard.push_back("up"); });
    }
};

TEST_F(ButtonTest, QueuedInputIsDeliveredAtTheUiStepInOrder) {
    ListenAll();
    auto& ui = tw->Module<UiModule>();
    ui.QueuePointerDown(button);
    ui.QueuePointerUp(button);
    ui.QueueClick(button);
    // Queuing alone runs no handler; the frame below delivers the input and leaves the queue
    // empty.
    EXPECT_TRUE(heard.empty());
    tw.Frame();
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "up", "click"}));
    EXPECT_EQ(ui.pending(), 0u);
}

TEST_F(ButtonTest, NonInteractableOrInactiveButtonIgnoresTheFrontEnd) {
    ListenAll();
    button.SetInteractable(false);
    tw->Module<UiModule>().QueueClick(button);
    tw.Frame();
    button.Click();
    button.PointerDown();
    button.PointerUp();  // no accepted press to release
    EXPECT_TRUE(heard.empty());

    button.SetInteractable(true);
    button.gameObject().SetActive(false);
    button.Click();
    EXPECT_TRUE(heard.empty());
    button.gameObject().SetActive(true);
    button.Click();
    // A single click shows that the refused ones were dropped, not saved until the button could
    // take them.
    EXPECT_EQ(heard, (std::vector<std::string>{"click"}));
}

TEST_F(ButtonTest, ReleaseStillArrivesWhenMadeNonInteractableWhileHeld) {
    ListenAll();
    button.PointerDown();
    // The press was accepted before this call, so its release must still get through. Otherwise
    // whatever the press started would not be told to end.
    button.SetInteractable(false);
    button.PointerUp();
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "up"}));
}

TEST_F(ButtonTest, ButtonDestroyedAfterItsClickWasQueuedIsSkipped) {
    ListenAll();
    // Queues a click late in the frame and destroys the button in the same frame.
    struct Saboteur : platform::Component {
        Button* target = nullptr;
        void OnLateUpdate() override {
            if (!target) return;
            // The click is queued while the target still exists; destroying it first would leave
            // nothing valid to pass.
            gameObject().world().Module<UiModule>().QueueClick(*target);
            gameObject().world().Destroy(target->gameObject());
            // Cleared so that the second frame does not use a pointer to a destroyed button.
            target = nullptr;
        }
    };
    testing_support::MakeObject("saboteur").AddComponent<Saboteur>().target = &button;
    // The second frame gives a click still waiting in the queue another chance to be delivered,
    // which must not happen.
    tw.Frames(2);
    EXPECT_TRUE(heard.empty());
}

TEST_F(ButtonTest, SceneBindingsCallOperationsWithTheirConstantArgument) {
    auto& receiver = testing_support::MakeObject("panel").AddComponent<Receiver>();
    button.onClick.AddBinding(receiver, "Open");
    // The same operation is bound twice, and each binding keeps its own constant.
    button.onClick.AddBinding(receiver, "Show", true);
    button.onClick.AddBinding(receiver, "Show", false);
    button.onClick.AddListener([&] { receiver.calls.push_back("code"); });
    button.Click();
    EXPECT_EQ(receiver.calls,
              (std::vector<std::string>{"Open", "Show(true)", "Show(false)", "code"}));

    // Removing code listeners keeps the scene's bindings.
    button.onClick.RemoveAllListeners();
    receiver.calls.clear();
    button.Click();
    // The three calls are the bindings; the "code" entry is gone.
    EXPECT_EQ(receiver.calls.size(), 3u);
}

TEST_F(ButtonTest, BindingWithoutConstantGetsTheEventValue) {
    auto& receiver = testing_support::MakeObject("mixer").AddComponent<Receiver>();
    platform::UiEvent<float> changed;
    changed.AddBinding(receiver, "Volume");
    changed.AddBinding(receiver, "Volume", 0.25f);
    // The first binding passes on the event's 0.5, while the second ignores it in favour of its
    // fixed 0.25.
    changed.Invoke(0.5f);
    EXPECT_EQ(receiver.calls, (std::vector<std::string>{"Volume(0.500000)", "Volume(0.250000)"}));
}

TEST_F(ButtonTest, BrokenListenersAndMissingTargetsDoNotStopTheRest) {
    platform::LogCapture log;
    auto& receiver = testing_support::MakeObject("gone").AddComponent<Receiver>();
    button.onClick.AddBinding(receiver, "Open");
    button.onClick.AddBinding(button, "NoSuchOperation");
    button.onClick.AddListener([] { throw std::runtime_error("boom"); });
    int later = 0;
    button.onClick.AddListener([&] { ++later; });
    tw->Destroy(receiver.gameObject());
    // Lets the destruction take effect, so that both clicks find the first binding's target gone.
    tw.Frame();
    button.Click();
    button.Click();
    EXPECT_EQ(later, 2);
    // The listener throws on both clicks and each throw is logged, whereas the bindings that
    // cannot run leave one warning in total.
    EXPECT_EQ(log.Count(platform::LogLevel::Error, "Exception in UI listener: boom"), 2u);
    EXPECT_EQ(log.Texts(platform::LogLevel::Warning).size(), 1u);  // once per binding
}

TEST_F(ButtonTest, ListenerAddedOrRemovedDuringAClickTakesEffectAfterIt) {
    int first = 0, added = 0;
    // Declared ahead of the lambda and captured by reference, because AddListener returns the id
    // only after the lambda has been built.
    int id = 0;
    id = button.onClick.AddListener([&] {
        ++first;
        // The listener removes itself and adds another while the event is still calling its
        // listeners. The click in progress must not reach the new one, hence added stays 0 until
        // the second click.
        button.onClick.RemoveListener(id);
        button.onClick.AddListener([&] { ++added; });
    });
    button.Click();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(added, 0);
    button.Click();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(added, 1);
}

}  // namespace
