#version 300 es
// One colour at the far plane, as a clear leaves the frame; also marks rects in the stencil alone. RESTORE:
// the pixels of a kept image instead.
precision mediump float;

out vec4 fragColor;

#ifdef RESTORE
// The kept image's own pixels, colour and depth, one texel to a pixel.
uniform sampler2D uImage;
uniform highp sampler2D uImageDepth;

// A software driver reads the 24-bit depth step n as n * (1 / kSteps) and writes a depth back as the
// nearest step to depth * kSteps, which for a third of the steps is a step off: a moving face touching a
// kept one would then fall the other way. This finds the step read and the float written back as it.
// Uniforms, not constants, so the compiler cannot fold or reorder the products that must match the driver's.
uniform highp float uSteps;    // 2^24 - 1
uniform highp float uPerStep;  // its inverse, rounded as the driver rounds it

highp float SameStep(highp float read) {
    highp int step = int(roundEven(read * uSteps));
    for (int off = -1; off <= 1; ++off)
        if (float(step + off) * uPerStep == read) {
            step += off;
            break;
        }
    highp float depth = float(step) * uPerStep;
    highp int written = int(roundEven(depth * uSteps));
    if (written < step) depth = uintBitsToFloat(floatBitsToUint(depth) + 1u);
    if (written > step) depth = uintBitsToFloat(floatBitsToUint(depth) - 1u);
    return depth;
}

void main() {
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    fragColor = texelFetch(uImage, pixel, 0);
    gl_FragDepth = SameStep(texelFetch(uImageDepth, pixel, 0).r);
}
#else
uniform vec4 uColour;

void main() {
    fragColor = uColour;
    gl_FragDepth = 1.0;
}
#endif
