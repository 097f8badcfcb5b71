/*
 * Runs timed frame callbacks and card flights as QVariantAnimation children of a private QObject
 * context, on that context's thread. run reposts itself there when called from another thread, and
 * finishes at once when ms is 0 or there is no application. runSteps chains runs through their
 * done callbacks. fly hands a view to a Flight held by the animation's closures, so the view goes
 * when it lands or when stopAll deletes the animation. The destructor calls stopAll.
 */
#include "skat/ui/TableAnimations.h"

#include "skat/app/UserPrefs.h"
#include "vordix/Bitmap.h"
#include "vordix/Fenster.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <QVariantAnimation>

#include <algorithm>

namespace table_animation {

// A negative preference counts as 0.
int playSpeed() { return std::max(0, USER_PREFS::instance().settings().playDelayMs); }

// At play speed 0 every duration is 0; otherwise a negative ms is clamped to 0.
int duration(int ms) { return playSpeed() > 0 ? std::max(0, ms) : 0; }

// At play speed 1000 a card moves for 1000/10+50 = 150 ms; at speed 0, for 0 ms.
int cardMoveMs() { return duration(playSpeed() / 10 + 50); }

} // namespace table_animation

namespace {

bool onOwnThread(const QObject* context)
{
    // Without an application instance every thread counts as the context's own, so run takes the
    // immediate path.
    return !QCoreApplication::instance() || QThread::currentThread() == context->thread();
}

// A flying card view: deleted with the animation that carries it.
struct Flight {
    std::unique_ptr<VORDIX_IMAGEVIEW> view;
    ~Flight()
    {
        // The view is hidden and its setParent() is called with no argument before the unique_ptr
        // deletes it.
        if (view && view->implementor()) {
            view->implementor()->setVisible(false);
            view->implementor()->setParent();
        }
    }
};

} // namespace

TableAnimations::TableAnimations() : context_(std::make_unique<QObject>()) { }

// Stopping first means no queued frame or done callback can run after this object is gone.
TableAnimations::~TableAnimations() { stopAll(); }

void TableAnimations::run(int ms, std::function<void(double)> frame, std::function<void()> done)
{
    if (!onOwnThread(context_.get())) {
        // The call is repeated on the context's thread through the event loop, with the callbacks
        // moved into the lambda.
        QMetaObject::invokeMethod(
            context_.get(),
            [this, ms, frame = std::move(frame), done = std::move(done)]() mutable {
                run(ms, std::move(frame), std::move(done));
            },
            Qt::QueuedConnection);
        return;
    }
    // Immediate path: the end frame and then done run synchronously, before run returns.
    if (ms <= 0 || !QCoreApplication::instance()) {
        if (frame)
            frame(1.0);
        if (done)
            done();
        return;
    }
    // Parenting to the context lets stopAll find and delete the animation. DeleteWhenStopped below
    // frees it after it finishes.
    auto* animation = new QVariantAnimation(context_.get());
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(ms);
    // Shared between the two slots. It starts at -1, so an animation that ticked no frame still
    // gets frame(1) on finishing.
    auto last = std::make_shared<double>(-1.0);
    if (frame)
        QObject::connect(animation, &QVariantAnimation::valueChanged, context_.get(),
                         [frame, last](const QVariant& value) {
                             *last = value.toDouble();
                             frame(*last);
                         });
    QObject::connect(animation, &QAbstractAnimation::finished, context_.get(), [frame, done, last] {
        // The last tick may fall short of the end: the end is always shown.
        if (frame && *last < 1.0)
            frame(1.0);
        if (done)
            done();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void TableAnimations::runSteps(std::vector<Step> steps, std::function<void()> done)
{
    // An empty sequence calls done at once.
    if (steps.empty()) {
        if (done)
            done();
        return;
    }
    // The first step is taken off, and the rest moves into the done closure. With ms above 0 each
    // next step starts from the animation's finish. With ms 0, run calls done synchronously, so
    // the steps nest as calls.
    Step first = std::move(steps.front());
    steps.erase(steps.begin());
    if (first.start)
        first.start();
    run(first.ms, std::move(first.frame), [this, rest = std::move(steps), done = std::move(done)]() mutable {
        runSteps(std::move(rest), std::move(done));
    });
}

void TableAnimations::fly(std::unique_ptr<VORDIX_IMAGEVIEW> view, const RECTANGLE& to, float angle, int ms, float alpha,
                          std::function<void()> landed)
{
    if (!view)
        return;
    // The view moves by its own animateMove; run only times the end of the flight.
    view->animateMove(to, angle, alpha, std::max(0, ms));
    if (view->implementor())
        view->implementor()->setVisible(true);
    auto flight = std::make_shared<Flight>();
    flight->view = std::move(view);
    // The flight is held by the frame function until the animation ends or
    // stops; either way the view goes with it.
    run(
        ms, [flight](double) {},
        [flight, landed = std::move(landed)] {
            // The view is deleted before landed runs, so landed never sees it.
            flight->view.reset();
            if (landed)
                landed();
        });
}

void TableAnimations::fly(VORDIX_FENSTER* host, VORDIX_BITMAP* image, const RECTANGLE& from, float fromAngle,
                          const RECTANGLE& to, float toAngle, int ms, std::function<void()> landed)
{
    if (!host || !image)
        return;
    auto view = std::make_unique<VORDIX_IMAGEVIEW>();
    view->attachTo(host, image, from, fromAngle);
    view->setGeometry(from, fromAngle);
    if (view->implementor()) {
        // Raised and shown at its starting place before the flight, always at full alpha.
        view->implementor()->restack();
        view->implementor()->setVisible(true);
    }
    fly(std::move(view), to, toAngle, ms, 1.0f, std::move(landed));
}

void TableAnimations::stopAll()
{
    if (!context_)
        return;
    // Deleting the animations drops their functions, and with them the
    // flights they carry.
    const QList<QVariantAnimation*> animations =
        context_->findChildren<QVariantAnimation*>(QString(), Qt::FindDirectChildrenOnly);
    for (QVariantAnimation* animation : animations) {
        animation->disconnect(context_.get());
        delete animation;
    }
}
