/*
 * Checks whom an event calls and when it forgets a listener. Listeners are added as an object with
 * its method, as a callable with an owner, or as a plain object's method with an owner. Each test
 * raises a number, and the listeners write it to the recorder behind a tag, so a2 means that a was
 * called with 2.
 */
#include <gtest/gtest.h>

#include "engine/signal/Event.h"
#include "tests/engine/scene/Probe.h"

using namespace engine;
using namespace testsupport;

namespace {

struct Listener : Component {
    Recorder* rec = nullptr;
    Event<int>* source = nullptr;
    std::string tag;
    bool removeSelf = false;
    // Writes its entry before it removes itself, so the raise in which it leaves is still
    // recorded.
    void OnValue(int v) {
        rec->Add(tag + std::to_string(v));
        if (removeSelf) source->Remove(this, &Listener::OnValue);
    }
    // A second method of the same signature, so that a removal has to match the method and not
    // just the object.
    void Other(int v) { rec->Add(tag + "other" + std::to_string(v)); }
};

class EventTest : public EngineTest {
protected:
    // Makes the listener but does not add it to the event; source is kept so that OnValue can
    // remove itself.
    Listener& Make(const std::string& tag, Event<int>& ev) {
        auto& l = scene().CreateObject(tag).AddComponent<Listener>();
        l.rec = &rec;
        l.tag = tag;
        l.source = &ev;
        return l;
    }
};

TEST_F(EventTest, RemoveByObjectAndMethodIdentity) {
    LoadScene();
    Event<int> ev;
    Listener& a = Make("a", ev);
    ev.Add(&a, &Listener::OnValue);
    ev.Add(&a, &Listener::Other);
    ev.Remove(&a, &Listener::OnValue);
    ev.Raise(1);
    EXPECT_EQ(rec.Events(), (std::vector<std::string>{"aother1"}));
    ev.Remove(&a, &Listener::Other);
    EXPECT_FALSE(ev.HasListeners());
}

TEST_F(EventTest, RaiseWalksASnapshotAndDropsDestroyedListeners) {
    LoadScene();
    Event<int> ev;
    Listener& a = Make("a", ev);
    Listener& b = Make("b", ev);
    Listener& c = Make("c", ev);
    a.removeSelf = true;
    ev.Add(&a, &Listener::OnValue);
    ev.Add(&b, &Listener::OnValue);
    // b destroys c from inside the raise: c is skipped at once.
    Handle<Listener> hc = &c;
    ev.Add(b, [&](int) {
        // The handle reads empty once c is destroyed, so the second raise does nothing here.
        if (hc) scene().Destroy(hc->gameObject());
    });
    ev.Add(&c, &Listener::OnValue);
    ListenerId late = 0;
    // Adds one more late listener on every raise: the one from raise 1 is first called in raise 2,
    // which adds another in turn.
    ev.Add(*this, [&](int) { late = ev.Add(*this, [&](int v) { rec.Add("late" + std::to_string(v)); }); });
    ev.Raise(1);
    EXPECT_EQ(rec.Events(), (std::vector<std::string>{"a1", "b1"}))
        << "added during the raise: not called this time";
    rec.Clear();
    ev.Raise(2);
    EXPECT_EQ(rec.Events(), (std::vector<std::string>{"b2", "late2"}));
    EXPECT_NE(late, 0u);
    scene().Destroy(b.gameObject());
    // The three are this adding lambda and the two late ones, from raise 1 and raise 2. The
    // entries of a and c are gone already.
    EXPECT_EQ(ev.ListenerCount(), 3u)
        << "b's method and b's lambda are dropped; the test's three lambdas stay";
}

struct IValue {
    virtual ~IValue() = default;
    virtual void OnValue(int v) = 0;
};
struct ValueReceiver : Component, IValue {
    Recorder* rec = nullptr;
    void OnValue(int v) override { rec->Add("interface" + std::to_string(v)); }
};
struct Plain {
    Recorder* rec = nullptr;
    void OnValue(int v) { rec->Add("plain" + std::to_string(v)); }
};

// A callable with its owner, a method seen through an interface of a component, a method of a plain
// object with the component that keeps it: each goes with its owner.
TEST_F(EventTest, EveryListenerGoesWithItsOwner) {
    LoadScene();
    Event<int> ev;
    SceneObject& holder = scene().CreateObject("Holder");
    auto& receiver = holder.AddComponent<ValueReceiver>();
    receiver.rec = &rec;
    Plain plain{&rec};
    IValue* asInterface = &receiver;
    ev.Add(receiver, [&](int v) { rec.Add("callable" + std::to_string(v)); });
    // No owner is named here and the pointer is to an interface, yet the listener must go when the
    // component behind it is destroyed.
    ev.Add(asInterface, &IValue::OnValue);
    // Plain is no component, so the receiver is named as the owner that decides how long this
    // listener stays.
    ev.Add(receiver, &plain, &Plain::OnValue);
    ev.Raise(1);
    EXPECT_EQ(rec.Events(), (std::vector<std::string>{"callable1", "interface1", "plain1"}));
    scene().Destroy(holder);
    ev.Raise(2);
    EXPECT_EQ(rec.Events().size(), 3u) << "a destroyed owner's listeners are skipped at once";
    EXPECT_FALSE(ev.HasListeners());
}

}  // namespace
