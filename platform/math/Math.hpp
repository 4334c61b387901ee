// The whole maths layer: scalars, vectors, rotations and colours.
#pragma once

#include "platform/math/Color.hpp"
#include "platform/math/Quaternion.hpp"
#include "platform/math/Scalar.hpp"
#include "platform/math/Vector.hpp"
