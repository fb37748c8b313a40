#version 300 es
// One warm directional light, a sky/ground ambient, texture with offset, emission and an optional vignette.
precision highp float;

in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vEmission;

uniform vec3 uLightDir;  // towards the light
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform sampler2D uTexture;
uniform vec2 uTexOffset;
uniform vec2 uTexScale;
uniform int uUnlit;
// Material properties: darkening towards the edge of a disc on the ground (strength 0: none).
uniform float _Vignette;
uniform float _VignetteX;
uniform float _VignetteZ;
uniform float _VignetteRadius;

out vec4 fragColor;

void main() {
    vec4 albedo = vColor * texture(uTexture, vUv * uTexScale + uTexOffset);
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 rgb;
    if (uUnlit == 1) {
        rgb = albedo.rgb;
    } else {
        float diffuse = max(dot(n, uLightDir), 0.0);
        // Sky from above, a warmer bounce from below: keeps shaded sides readable.
        vec3 ambient = mix(uAmbient * vec3(0.85, 0.8, 0.72), uAmbient, n.y * 0.5 + 0.5);
        rgb = albedo.rgb * (ambient + uLightColor * diffuse);
    }
    rgb += vEmission;
    if (_Vignette > 0.0) {
        float d = length(vWorld.xz - vec2(_VignetteX, _VignetteZ)) / max(_VignetteRadius, 0.001);
        rgb *= 1.0 - _Vignette * smoothstep(0.35, 1.0, d);
    }
    fragColor = vec4(rgb, albedo.a);
}
