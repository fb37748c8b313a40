#version 300 es
// One colour at the far plane, as a clear leaves the frame; also marks rects in the stencil alone.
precision mediump float;

uniform vec4 uColour;

out vec4 fragColor;

void main() {
    fragColor = uColour;
    gl_FragDepth = 1.0;
}
