#error \
    "<BulletDynamics/Dynamics/btRigidBody.h> is a platform library header: game and sdk code reach it only through the engine's own interfaces"
