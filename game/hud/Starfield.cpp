// The starfield behind the play: twenty stars falling at their own speeds,
// wrapping to the top at a new column and speed.
#include "base/Color.h"
#include "base/Numeric.h"
#include "base/ScreenSize.h"
#include "game/frmKelvo.h"

namespace kelvo {

void frmKelvo::MoveAndDrawStars() {
    Surface& back = BackBuffer();
    for (int32_t i = 1; i <= Table1<tStar, 20>::UBound(); ++i) {
        tStar& star = g.Stars(i);
        star.sngY = star.sngSpeed + star.sngY;
        // A star at exactly the screen's height waits one more frame below the
        // last row.
        if (star.sngY > kScreenHeight) {
            star.sngX = static_cast<float>(WholePart(Rnd() * static_cast<double>(kScreenWidth)));
            star.sngY = 0;
            star.sngSpeed = Rnd() + 0.5f;
        }
        back.SetForeColor(Rgb(255, 255, 255));
        // y + 2 is summed exactly: in single precision it could round onto a
        // tie and leave a dash one pixel tall.
        back.DrawBox(NearestI32(star.sngX, "star x"), NearestI32(star.sngY, "star y"),
                     NearestI32(star.sngX + 1, "star x"), NearestI32(static_cast<double>(star.sngY) + 2, "star y"));
    }
}

}  // namespace kelvo
