/*
 * Tests the platform image view, a widget that draws a card bitmap on a client window at any
 * rotation and alpha. The widget's geometry is a square around the diagonal of the unrotated image
 * rect, and the image sits inside it at an offset. The fixture builds a 20x30 red PNG card and a
 * 200x200 white host window, and attach() joins a view to that host. Tests cover geometry, calls
 * from worker threads, animated moves, fades and visibility, stacking under the input view, and
 * the painted pixels. Animations are run by pumping the Qt event loop until the widget reports no
 * running animation.
 */
#include "guithread_support.h"
#include "test_drawing_support.h"

#include "vordix/Bitmap.h"
#include "vordix/Fenster.h"
#include "vordix/ImageView.h"
#include "vordix/windows/ClientFenster.h"
#include "vordix/windows/WinFenster.h"
#include "vordix/windows/WinImageView.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

#include <atomic>
#include <thread>

using guitest::pumpUntil;

namespace {

// Runs work on a worker thread while the GUI thread serves its calls.
void onWorker(const std::function<void()>& work)
{
    // The worker writes this flag and the GUI thread polls it, so it must be atomic.
    std::atomic<bool> done{false};
    // Both work and done are captured by reference; the join below keeps them alive until the
    // thread has ended.
    std::thread worker([&] {
        work();
        done = true;
    });
    // The GUI thread pumps events instead of joining at once, so calls that the worker hands to it
    // are served; a bare join would leave those calls waiting.
    pumpUntil([&] { return done.load(); });
    worker.join();
}

// Expected widget geometry for an image rect, built with the same squareFor the widget uses, so
// tests need not repeat the diagonal arithmetic.
QRect square(int x, int y, int w, int h) { return WIN_IMAGEVIEW::squareFor(RECTANGLE{x, y, w, h}); }

class ImageView : public PlatformFactoryTest {
protected:
    void SetUp() override
    {
        // The card is 20x30, the size most tests use for their rects, so it is drawn unscaled
        // there.
        QImage red(20, 30, QImage::Format_ARGB32);
        red.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        red.save(&buffer, "PNG");
        // The card is decoded from PNG bytes through loadFromData; the ASSERT stops the test here
        // if decoding fails.
        ASSERT_TRUE(m_card.loadFromData(reinterpret_cast<const unsigned char*>(png.constData()), png.size()));

        m_host.resize(200, 200);
        // A white background lets the painting test tell card pixels from empty ones.
        paintWhiteBackground(m_host);
    }

    // An image view showing the red card on the host.
    WIN_IMAGEVIEW* attach(VORDIX_IMAGEVIEW& view, const RECTANGLE& rect, float rotation = 0)
    {
        // A view whose implementor is not the platform widget yields nullptr, which each test
        // checks with ASSERT_NE before going on.
        auto* widget = dynamic_cast<WIN_IMAGEVIEW*>(view.implementor().get());
        if (!widget)
            return nullptr;
        view.setBitmap(&m_card);
        widget->attachToClient(&m_host, nullptr);
        // Geometry and rotation are set after attaching to the host and before the widget is made
        // visible.
        view.setGeometry(rect, rotation);
        view.implementor()->setVisible(true);
        return widget;
    }

    VORDIX_BITMAP m_card;
    ClientFenster m_host;
};

} // namespace

TEST_F(ImageView, WidgetIsTheSquareOfTheDiagonal)
{
    QPointF offset;
    // Worked example: the diagonal of 70x100 is sqrt(14900) ≈ 122, and the rect's centre is (45,
    // 70), so the square starts at (45-61, 70-61) = (-16, 9); the image's top-left lies at (10+16,
    // 20-9) = (26, 11) inside it.
    EXPECT_EQ(WIN_IMAGEVIEW::squareFor({10, 20, 70, 100}, &offset), QRect(-16, 9, 122, 122));
    EXPECT_EQ(offset, QPointF(26, 11));

    VORDIX_IMAGEVIEW view;
    WIN_IMAGEVIEW* widget = attach(view, {10, 20, 70, 100}, 12.5f);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->geometry(), QRect(-16, 9, 122, 122));
    EXPECT_EQ(widget->imageOffset(), QPointF(26, 11));
    // imageRect keeps the unrotated rect in host coordinates, while geometry() is the enclosing
    // square.
    EXPECT_EQ(widget->imageRect(), QRectF(10, 20, 70, 100));
    EXPECT_FLOAT_EQ(widget->rotation(), 12.5f);
    // Mouse events pass through the card widget.
    EXPECT_TRUE(widget->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(ImageView, ValuesSetOnAWorkerThreadReachTheWidget)
{
    VORDIX_IMAGEVIEW view;
    WIN_IMAGEVIEW* widget = attach(view, {0, 0, 20, 30});
    ASSERT_NE(widget, nullptr);
    // The values are checked as soon as onWorker returns, so the worker's setGeometry has already
    // reached the widget by then.
    onWorker([&] { view.setGeometry({40, 50, 70, 100}, 33.0f); });
    EXPECT_EQ(widget->geometry(), square(40, 50, 70, 100));
    EXPECT_FLOAT_EQ(widget->rotation(), 33.0f);
    EXPECT_EQ(widget->imageRect(), QRectF(40, 50, 70, 100));

    // Arguments are target rect, rotation, alpha and duration; the widget reports no running
    // animation once it has reached the target.
    onWorker([&] { view.animateMove({5, 6, 20, 30}, 90.0f, 0.5f, 30); });
    ASSERT_TRUE(pumpUntil([&] { return !widget->runningAnimation(); }));
    EXPECT_EQ(widget->geometry(), square(5, 6, 20, 30));
    EXPECT_FLOAT_EQ(widget->rotation(), 90.0f);
    EXPECT_FLOAT_EQ(widget->alpha(), 0.5f);
}

TEST_F(ImageView, MoveToWhereItIsStartsNothing)
{
    VORDIX_IMAGEVIEW view;
    WIN_IMAGEVIEW* widget = attach(view, {10, 10, 20, 30}, 15.0f);
    ASSERT_NE(widget, nullptr);
    // Rect, rotation and alpha all equal the current values (alpha starts at 1), so no animation
    // object is created at all, not even a finished one.
    view.animateMove({10, 10, 20, 30}, 15.0f, 1.0f, 50);
    EXPECT_EQ(widget->runningAnimation(), nullptr);
    EXPECT_EQ(widget->findChildren<QAbstractAnimation*>().size(), 0);
}

TEST_F(ImageView, FadeAloneRunsOneAlphaAnimationInAGroup)
{
    VORDIX_IMAGEVIEW view;
    WIN_IMAGEVIEW* widget = attach(view, {10, 10, 20, 30});
    ASSERT_NE(widget, nullptr);
    const QRect before = widget->geometry();
    // Only alpha differs, so the group holds a single property animation on "alpha" and the
    // geometry stays where it was.
    view.animateMove({10, 10, 20, 30}, 0.0f, 0.25f, 40);
    auto* group = qobject_cast<QParallelAnimationGroup*>(widget->runningAnimation());
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->animationCount(), 1);
    auto* fade = qobject_cast<QPropertyAnimation*>(group->animationAt(0));
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->propertyName(), QByteArray("alpha"));
    ASSERT_TRUE(pumpUntil([&] { return !widget->runningAnimation(); }));
    EXPECT_FLOAT_EQ(widget->alpha(), 0.25f);
    EXPECT_EQ(widget->geometry(), before);
}

TEST_F(ImageView, CardFliesTurnsAndFades)
{
    VORDIX_IMAGEVIEW view;
    WIN_IMAGEVIEW* widget = attach(view, {0, 0, 20, 30});
    ASSERT_NE(widget, nullptr);
    // Position, rotation and alpha all change, so the group holds three animations.
    view.animateMove({120, 90, 20, 30}, 180.0f, 0.4f, 300); // long enough to see a frame between start and end
    auto* group = qobject_cast<QParallelAnimationGroup*>(widget->runningAnimation());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->animationCount(), 3);

    bool sawMidway = false; // some frame lies strictly between start and end
    // With a 36-pixel square for 20x30, x runs from -8 at the start to 112 at the end; any frame
    // strictly between the two shows the move was animated and did not jump.
    ASSERT_TRUE(pumpUntil([&] {
        if (widget->x() > square(0, 0, 20, 30).x() && widget->x() < square(120, 90, 20, 30).x())
            sawMidway = true;
        return !widget->runningAnimation();
    }));
    EXPECT_TRUE(sawMidway);
    EXPECT_EQ(widget->geometry(), square(120, 90, 20, 30));
    EXPECT_FLOAT_EQ(widget->rotation(), 180.0f);
    EXPECT_FLOAT_EQ(widget->alpha(), 0.4f);
}

TEST_F(ImageView, NewAnimationStopsTheRunningOne)
{
    VORDIX_IMAGEVIEW view;
    WIN_IMAGEVIEW* widget = attach(view, {0, 0, 20, 30});
    ASSERT_NE(widget, nullptr);
    // The very long duration keeps this first animation running while the next one is started.
    view.animateMove({150, 150, 20, 30}, 0.0f, 1.0f, 100000);
    // QPointer turns null once the animation object is deleted.
    QPointer<QAbstractAnimation> slow = widget->runningAnimation();
    ASSERT_FALSE(slow.isNull());

    view.animateMove({60, 70, 20, 30}, 45.0f, 1.0f, 30);
    // Flushing deferred deletes here shows that the stopped animation was handed to deleteLater
    // when the new one began.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(slow.isNull()); // stopped and gone
    ASSERT_TRUE(pumpUntil([&] { return !widget->runningAnimation(); }));
    // A few more rounds let events posted as the animation ended be handled before the final
    // checks.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(widget->geometry(), square(60, 70, 20, 30));
    EXPECT_FLOAT_EQ(widget->rotation(), 45.0f);
}

TEST_F(ImageView, ShowGrowsFromTheCentreAndHideShrinksToIt)
{
    VORDIX_IMAGEVIEW view;
    auto* widget = dynamic_cast<WIN_IMAGEVIEW*>(view.implementor().get());
    ASSERT_NE(widget, nullptr);
    view.setBitmap(&m_card);
    widget->attachToClient(&m_host, nullptr);
    view.setGeometry({40, 50, 21, 31}, 0.0f);

    // Showing starts from a zero-size rect at the centre: with integer halves, (40 + 21/2, 50 +
    // 31/2) = (50, 65).
    view.animateVisibility(true, 60);
    EXPECT_FALSE(widget->isHidden());
    EXPECT_EQ(widget->geometry(), QRect(50, 65, 0, 0));
    ASSERT_TRUE(pumpUntil([&] { return !widget->runningAnimation(); }));
    EXPECT_EQ(widget->geometry(), QRect(40, 50, 21, 31));

    view.animateVisibility(false, 60);
    // While it shrinks the widget stays shown; it is hidden only once the animation has finished.
    EXPECT_FALSE(widget->isHidden());
    ASSERT_TRUE(pumpUntil([&] { return !widget->runningAnimation(); }));
    EXPECT_TRUE(widget->isHidden());
    EXPECT_EQ(widget->geometry(), QRect(50, 65, 0, 0));
}

TEST_F(ImageView, ShowAfterAnUnfinishedHideStaysVisible)
{
    VORDIX_IMAGEVIEW view;
    WIN_IMAGEVIEW* widget = attach(view, {40, 50, 20, 30});
    ASSERT_NE(widget, nullptr);
    view.animateVisibility(false, 100000);
    // Showing again cuts the unfinished hide short; the hide's end must not hide the widget or
    // keep the shrunken geometry.
    view.animateVisibility(true, 20);
    ASSERT_TRUE(pumpUntil([&] { return !widget->runningAnimation(); }));
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(widget->isHidden());
    EXPECT_EQ(widget->geometry(), QRect(40, 50, 20, 30));
}

TEST_F(ImageView, VisibilityFollowsRequestsEvenOnAHiddenWindow)
{
    VORDIX_IMAGEVIEW view;
    WIN_IMAGEVIEW* widget = attach(view, {0, 0, 20, 30});
    ASSERT_NE(widget, nullptr);
    // The host was never shown, so isVisible is false for everything; isHidden reflects only
    // explicit show and hide requests, which the widget follows regardless.
    ASSERT_FALSE(m_host.isVisible());
    EXPECT_FALSE(widget->isHidden());
    view.attachTo(nullptr, &m_card, {0, 0, 20, 30}, 7.0f); // no window: the rotation is only stored
    view.implementor()->setVisible(false);
    EXPECT_TRUE(widget->isHidden());
    EXPECT_FLOAT_EQ(widget->rotation(), 7.0f);
    // setParent with no argument takes the widget off its parent.
    view.implementor()->setParent();
    EXPECT_EQ(widget->parentWidget(), nullptr);
}

TEST_F(ImageView, RestackingKeepsCardsUnderTheInputView)
{
    auto* input = new QWidget;
    // The input view is created as the host's topmost child, and cards attached with it are kept
    // beneath it.
    m_host.setInputView(input);
    VORDIX_IMAGEVIEW bottom, top, other;
    auto* a = dynamic_cast<WIN_IMAGEVIEW*>(bottom.implementor().get());
    auto* b = dynamic_cast<WIN_IMAGEVIEW*>(top.implementor().get());
    auto* c = dynamic_cast<WIN_IMAGEVIEW*>(other.implementor().get());
    ASSERT_TRUE(a && b && c);
    for (WIN_IMAGEVIEW* w : {a, b, c})
        w->attachToClient(&m_host, input);
    auto order = [&] { return m_host.findChildren<QWidget*>(Qt::FindDirectChildrenOnly); };
    // The last direct child is the topmost, so the input view is on top after the three cards are
    // attached.
    EXPECT_EQ(order().back(), input);

    top.setReferenceView(&bottom); // b belongs directly above a
    // With a reference view, restack places b just above a.
    top.implementor()->restack();
    QList<QWidget*> stacked = order();
    EXPECT_EQ(stacked.indexOf(b), stacked.indexOf(a) + 1);
    EXPECT_EQ(stacked.back(), input);
    top.implementor()->restack(); // already in place: nothing moves
    EXPECT_EQ(order(), stacked);

    a->raise();                      // the input view is no longer on top
    // Without a reference view, restack moves a back to just below the input view.
    bottom.implementor()->restack(); // no reference: back under the input view
    stacked = order();
    EXPECT_EQ(stacked.back(), input);
    EXPECT_EQ(stacked.at(stacked.size() - 2), a);

    // lower makes c the bottom-most child.
    other.implementor()->lower();
    EXPECT_EQ(order().front(), c);
}

TEST_F(ImageView, PaintsTheCardTurnedShadedAndTranslucent)
{
    VORDIX_IMAGEVIEW view;
    WIN_IMAGEVIEW* widget = attach(view, {50, 50, 20, 30});
    ASSERT_NE(widget, nullptr);
    const QColor white(Qt::white);

    QImage image = m_host.grab().toImage();
    // The card covers x 50..69 and y 50..79: (60,65) is inside it, (47,65) lies left of it and
    // (60,52) lies just inside its top edge.
    EXPECT_EQ(image.pixelColor(60, 65), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(47, 65), white);
    EXPECT_EQ(image.pixelColor(60, 52), QColor(Qt::red));
    // Allowing one pixel for edges, the painted area must cover at least the inner rect
    // (50,51,18,27).
    EXPECT_EQ(inkBounds(image, white).adjusted(-1, -1, 1, 1).contains(QRect(50, 51, 18, 27)), true);

    // Turned 90° about its centre (60,65), the card spans x 45..74 and y 55..74, so (47,65) turns
    // red and (60,52) turns white.
    view.setGeometry({50, 50, 20, 30}, 90.0f); // lies across now: wider than high
    image = m_host.grab().toImage();
    EXPECT_EQ(image.pixelColor(60, 65), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(47, 65), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(60, 52), white);

    view.setShade(1);
    image = m_host.grab().toImage();
    const QColor shaded = image.pixelColor(60, 65);
    // Full shade darkens the red channel to about 172 and leaves green at 0.
    EXPECT_NEAR(shaded.red(), 255 * (255 - 83) / 255, 3);
    EXPECT_EQ(shaded.green(), 0);

    view.setShade(0);
    // A zero duration still goes through the animation path; half alpha over white keeps red at
    // 255 and brings green to about 128.
    view.animateMove({50, 50, 20, 30}, 90.0f, 0.5f, 0);
    ASSERT_TRUE(pumpUntil([&] { return !widget->runningAnimation(); }));
    image = m_host.grab().toImage();
    const QColor blended = image.pixelColor(60, 65);
    EXPECT_EQ(blended.red(), 255);
    EXPECT_NEAR(blended.green(), 128, 3);

    view.setBitmap(nullptr); // nothing to show: nothing painted
    image = m_host.grab().toImage();
    EXPECT_EQ(inkCount(image, white), 0);
}

TEST_F(ImageView, AttachesToTheWindowsClientUnderItsInputView)
{
    VORDIX_FENSTER window;
    auto* platformWindow = dynamic_cast<WIN_FENSTER*>(window.implementor().get());
    ASSERT_NE(platformWindow, nullptr);
    // The window's implementor is asked for a bare client area, which becomes the parent of the
    // attached cards.
    window.implementor()->createFromForm(-1); // no form: a bare client area
    ClientFenster* client = platformWindow->clientWidget();
    ASSERT_NE(client, nullptr);
    auto* input = new QWidget;
    client->setInputView(input);

    VORDIX_IMAGEVIEW lower, upper;
    lower.attachTo(&window, &m_card, {10, 10, 20, 30});
    // upper is attached with lower as its reference view.
    upper.attachTo(&window, &m_card, {20, 10, 20, 30}, 0.0f, &lower);
    auto* a = dynamic_cast<WIN_IMAGEVIEW*>(lower.implementor().get());
    auto* b = dynamic_cast<WIN_IMAGEVIEW*>(upper.implementor().get());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->parentWidget(), client);
    EXPECT_EQ(b->parentWidget(), client);
    const QList<QWidget*> stacked = client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    EXPECT_EQ(stacked.back(), input);
    // attachTo places both cards below the client's input view.
    EXPECT_LT(stacked.indexOf(a), stacked.indexOf(input));
    EXPECT_LT(stacked.indexOf(b), stacked.indexOf(input));

    upper.implementor()->restack();
    const QList<QWidget*> restacked = client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // restack puts upper's widget directly above lower's while the input view stays on top.
    EXPECT_EQ(restacked.indexOf(b), restacked.indexOf(a) + 1);
    EXPECT_EQ(restacked.back(), input);
}
